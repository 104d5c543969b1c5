// The 16-bit character of all text in the library (Unicode values, UTF-16 code units).
// Kept alone so that headers which only pass text around need nothing else.
#pragma once

using TRV_ICHAR = char16_t;
