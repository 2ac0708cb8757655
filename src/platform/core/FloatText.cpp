#include "platform/core/FloatText.h"

#include <cmath>

#include <fast_float/fast_float.h>

namespace engine {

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
