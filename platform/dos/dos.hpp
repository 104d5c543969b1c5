// DOS of the virtual PC (int 21h), the multiplex interrupt (int 2Fh) and DOS's break and
// critical-error interrupts (23h and 24h).
//
// int 21h functions, with their host form:
// - 02h writes the character in DL to the program's standard output.
// - 0Eh select drive, 19h current drive: one drive, C: (index 2), the host's root.
// - 1Ah and 2Fh the disk transfer area; 4Eh find first (CX attributes, DS:DX the path
//   with a DOS pattern, platform/dos/wildcard.hpp) and 4Fh find next fill a
//   DOS_FIND_RECORD there. Entries come sorted by name; "." and ".." and the other
//   directories are found with attribute 10h, names starting with '.' count as hidden
//   (02h), files that cannot be written as read-only (01h). Names keep their case and
//   are given in the code page; host names that have no form there are not found.
// - 30h version 6.0 (MS-DOS), 3306h true version 6.0: not OS/2.
// - 3800h country information from the host locale (platform/dos/country.hpp).
// - 3Bh change and 47h get the current directory (the host's working directory; paths
//   use '/', and 47h gives it without the leading '/').
// - 3Ch create, 3Dh open, 3Eh close, 3Fh read, 40h write, 41h delete, 42h seek: host
//   files behind DOS handles from 5 up.
// - 4408h removable (C: is fixed), 4409h remote (C: is local); other drives: error 0Fh.
// - 6300h the double-byte lead-byte table (DS:SI; empty unless the code page is one).
// - 6601h the code page: 437, or what SetDosCodePage or the host's setting TORV_CODEPAGE
//   (read at reset, HOST::Setting) names, when it is one of DOS_CODE_PAGES
//   (platform/dos/code_page.hpp) and the host can convert it.
// int 2Fh AX=1600h: no Windows. Paths and buffers come in DS:DX (DS:SI for 47h and the
// lead bytes), or in REGISTERS::pointer. Errors: carry set, AX the DOS error number
// (2 not found, 3 path not found, 4 no handle left, 5 access denied, 6 invalid handle,
// 0Fh invalid drive, 12h no more files; other host errors as platform::LibraryErrno).
#pragma once

#include <cstdint>

namespace platform
{

constexpr std::uint8_t DOS_HOST_DRIVE = 2; // C:

// The record find first and find next fill. DOS's own is 43 bytes with a 13-byte name;
// host names are longer, so the name field holds up to 255 bytes and its terminator.
enum DOS_FIND_RECORD_LAYOUT : std::uint16_t
{
    FIND_SEARCH = 0,     // 21 bytes of search state
    FIND_ATTRIBUTE = 21, // byte
    FIND_TIME = 22,      // word: hour << 11 | minute << 5 | second / 2
    FIND_DATE = 24,      // word: (year - 1980) << 9 | month << 5 | day
    FIND_SIZE = 26,      // 32 bits (larger files show 0FFFFFFFFh)
    FIND_NAME = 30,
    DOS_FIND_RECORD_SIZE = FIND_NAME + 256
};

// Installs int 21h, 23h, 24h and 2Fh; closes every handle and search; the code page from
// TORV_CODEPAGE or 437. Called by StartMachine.
void ResetDos();
// Sets the active code page; false (nothing changes) when the host cannot convert it.
bool SetDosCodePage(int codePage);
int DosActiveCodePage();
// The host's setting TORV_CODEPAGE when it names no code page that SetDosCodePage takes
// (the reset then took 437); null when it is unset or taken. A program refuses to start
// on it rather than run in a code page that was not asked for.
const char *RefusedCodePageSetting();

} // namespace platform
