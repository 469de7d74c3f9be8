#pragma once
// Number <-> text for floating point, exact both ways: std::to_chars / std::from_chars where the
// standard library has them for floating point, and an equivalent on C's strtod and snprintf where
// it does not (the web build's libc++ has them for integers only).
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <strings.h>
#include <system_error>
#include <type_traits>

namespace sb {

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
inline constexpr bool kStdFloatChars = true;
#else
inline constexpr bool kStdFloatChars = false;
#endif

/// std::from_chars for integers and floating point alike (general format: no leading space, no
/// '+', no hex prefix).
template <class T> std::from_chars_result fromChars(const char* first, const char* last, T& out) {
    if constexpr (std::is_integral_v<T> || kStdFloatChars) {
        return std::from_chars(first, last, out);
    } else {
        std::string s(first, last);
        const char* p = s.c_str();
        bool neg = *p == '-';
        const char* digits = p + (neg ? 1 : 0);
        bool number = std::isdigit((unsigned char)*digits) ||
                      (*digits == '.' && std::isdigit((unsigned char)digits[1])) ||
                      !strncasecmp(digits, "inf", 3) || !strncasecmp(digits, "nan", 3);
        if (!number || (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')))
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        errno = 0;
        long double v = std::strtold(p, &end);
        std::from_chars_result r{first + (end - p), std::errc()};
        if (errno == ERANGE || (std::isfinite(v) && std::fabs(v) > std::numeric_limits<T>::max())) {
            r.ec = std::errc::result_out_of_range;
            return r;
        }
        out = T(v);
        return r;
    }
}

/// std::to_chars(first, last, v): the shortest text that reads back as exactly `v`.
template <class T> std::to_chars_result toChars(char* first, char* last, T v) {
    if constexpr (std::is_integral_v<T> || kStdFloatChars) {
        return std::to_chars(first, last, v);
    } else {
        char buf[64];
        int n = 0;
        for (int p = 1; p <= 17; ++p) {
            n = std::snprintf(buf, sizeof buf, "%.*g", p, double(v));
            if (!std::isfinite(v) || T(std::strtod(buf, nullptr)) == v) break;
        }
        // Plain digits where they are no longer than the exponent form (100, not 1e+02).
        if (std::strchr(buf, 'e') && std::isfinite(v) && std::fabs(v) >= 1 && std::fabs(v) < 1e17) {
            char plain[64];
            int m = std::snprintf(plain, sizeof plain, "%.0f", double(v));
            if (m <= n && T(std::strtod(plain, nullptr)) == v) {
                std::memcpy(buf, plain, size_t(m) + 1);
                n = m;
            }
        }
        if (n > last - first) return {last, std::errc::value_too_large};
        std::memcpy(first, buf, size_t(n));
        return {first + n, std::errc()};
    }
}

} // namespace sb
