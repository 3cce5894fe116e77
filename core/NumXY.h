// A pair of numbers: sizes, window dimensions, cells and region addresses.
#pragma once
#include <ostream>

// A plain pair of same-typed values; the default constructor sets both to zero.
template <typename T>
struct NumXY {
    T x;
    T y;

    constexpr NumXY() : x(0), y(0) {}
    constexpr NumXY(T x, T y) : x(x), y(y) {}

    NumXY operator-(const NumXY& o) const { return NumXY(x - o.x, y - o.y); }
    // Divides both parts; with integer T it truncates toward zero, so (7, -7) / 2 is (3, -3).
    NumXY operator/(T d) const { return NumXY(x / d, y / d); }
    bool operator==(const NumXY& o) const { return x == o.x && y == o.y; }
    bool operator!=(const NumXY& o) const { return !(*this == o); }
};

// Writes the two parts separated by one space, with nothing around them.
template <typename T>
std::ostream& operator<<(std::ostream& out, const NumXY<T>& v) {
    return out << v.x << ' ' << v.y;
}

template <typename T>
std::wostream& operator<<(std::wostream& out, const NumXY<T>& v) {
    return out << v.x << L' ' << v.y;
}
