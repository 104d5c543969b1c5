// The code-set tree of the data files, from the C library's iconv converters: shared by
// the generators of "unicode.dat" and "i18n.dat", which carry the same tree.
//
// Every code set gets the directory ~TRV_INTERNATIONAL~UNICODE~<name> with "toHardware"
// (16-bit character -> code-page value), "toUnicode" (code-page value -> character) and
// "Mapping" (the lead-byte ranges; none for a single-byte code page). A code-page value is
// a byte, or lead byte x 256 + trail byte. Only what the converter maps to or from exactly
// one 16-bit character is kept; everything else is left to the tables' default. The
// control bytes that the display shows as symbols are those symbols in both tables
// (TRV_CHARACTER_MAP::ControlSymbol), whatever the converter gives for them.
#pragma once

class TRV_STORAGE;

// Writes the whole tree into storage (making ~TRV_INTERNATIONAL when it is missing).
// False, with a message on the standard error, when a converter is missing or the
// storage refuses a write.
bool WriteCodeSets(TRV_STORAGE &storage);
