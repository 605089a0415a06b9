// MulDiv: the scaling helper of the Win32 kernel.
#include "platform/include/win32_kernel.h"

#include <cstdint>

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // Two 32-bit factors always fit a 64-bit product, so only the final quotient can overflow.
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    std::uint64_t magnitude =
        product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    std::uint64_t divisor =
        denominator < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(denominator))
                        : static_cast<std::uint64_t>(denominator);
    // Adding half the divisor rounds halves away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and
    // -7 gives -4.
    std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    // A negative result may reach 2147483648 in magnitude, a positive one 2147483647.
    if (quotient > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
    return negative ? static_cast<int>(0 - static_cast<std::int64_t>(quotient))
                    : static_cast<int>(quotient);
}
