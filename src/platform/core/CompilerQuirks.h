// GCC 12 reports -Wrestrict and -Wstringop-overread inside libstdc++'s string and vector code
// that is correct ("accessing 9223372036854775810 or more bytes ... may overlap", from the
// inlined insert/replace of a std::string built from a literal, or a short literal assigned).
// These two macros, around the statement where such a report arises, silence just those two
// warnings there; other compilers and other warnings are left alone.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define CW_GCC12_FALSE_STRING_WARNINGS_BEGIN                                                       \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")                \
        _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")
#define CW_GCC12_FALSE_STRING_WARNINGS_END _Pragma("GCC diagnostic pop")
#else
#define CW_GCC12_FALSE_STRING_WARNINGS_BEGIN
#define CW_GCC12_FALSE_STRING_WARNINGS_END
#endif
