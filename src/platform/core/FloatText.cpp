#include "platform/core/FloatText.h"

#include <cmath>

#include <fast_float/fast_float.h>

namespace engine {

std::to_chars_result shortestChars(char* first, char* last, float value) {
    // Below 10,000 the fixed form of a whole or half number is never longer than the
    // scientific one ("1000.5" against "1.0005e+03"), so it is the shortest; -0 keeps its sign
    // through the general path.
    const float twice = value * 2.0f;
    if (value > -10000.0f && value < 10000.0f && twice == std::trunc(twice) &&
        !(value == 0.0f && std::signbit(value))) {
        const auto halves = static_cast<long>(twice);
        char* p = first;
        if (halves < 0) *p++ = '-';
        const long whole = (halves < 0 ? -halves : halves) / 2;
        p = std::to_chars(p, last, whole).ptr;
        if (halves % 2 != 0) {
            *p++ = '.';
            *p++ = '5';
        }
        return {p, std::errc()};
    }
    return std::to_chars(first, last, value);
}

namespace {

fast_float::chars_format formatOf(std::chars_format f) {
    switch (f) {
        case std::chars_format::fixed:
            return fast_float::chars_format::fixed;
        case std::chars_format::scientific:
            return fast_float::chars_format::scientific;
        default:
            return fast_float::chars_format::general;
    }
}

// Whether the digits before any exponent hold one that is not 0: such a number that comes out
// as zero fell below the type's range.
bool nonzeroDigits(const char* first, const char* last) {
    for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '1' && *p <= '9') return true;
    return false;
}

// "inf" or "infinity" (after a "-"), which is no overflow.
bool namesInfinity(const char* first, const char* last) {
    if (first != last && *first == '-') ++first;
    return first != last && (*first == 'i' || *first == 'I');
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value,
                             std::chars_format format) {
    T v{};
    const auto r = fast_float::from_chars(first, last, v, formatOf(format));
    if (r.ec != std::errc()) return {r.ptr, r.ec};
    // fast_float rounds beyond the range to infinity or zero; from_chars calls it an error.
    if ((std::isinf(v) && !namesInfinity(first, r.ptr)) || (v == 0 && nonzeroDigits(first, r.ptr)))
        return {r.ptr, std::errc::result_out_of_range};
    value = v;
    return {r.ptr, std::errc()};
}

}  // namespace

std::from_chars_result floatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format) {
    return parse(first, last, value, format);
}

std::from_chars_result floatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format format) {
    return parse(first, last, value, format);
}

}  // namespace engine
