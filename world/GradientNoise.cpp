#include "world/GradientNoise.h"

#include <cmath>

namespace {

// A 32-bit integer finaliser: every input bit affects every output bit.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

double Quintic(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// The largest double whose conversion to float stays below 1.
const double kBelowOne = 1.0 - 1.0 / 16777216.0;

} // namespace

GradientNoise::GradientNoise(int seed, NOISE_INTERPOLATION interpolation)
    : seed(static_cast<uint32_t>(seed)), interpolation(interpolation) {
    // The turn comes from a hashed direction normalised with sqrt, which is exactly
    // rounded everywhere, rather than from sin and cos of a hashed angle.
    const double a = static_cast<double>(static_cast<int32_t>(Mix(this->seed * 0x9e3779b1u + 1u)));
    const double b = static_cast<double>(static_cast<int32_t>(Mix(this->seed * 0x9e3779b1u + 2u)));
    const double length = std::sqrt(a * a + b * b);
    cosTurn = length > 0.0 ? a / length : 1.0;
    sinTurn = length > 0.0 ? b / length : 0.0;
    offsetX = static_cast<double>(Mix(this->seed * 0x9e3779b1u + 3u) & 0xfffffu) / 16384.0;
    offsetZ = static_cast<double>(Mix(this->seed * 0x9e3779b1u + 4u) & 0xfffffu) / 16384.0;
}

// The dot product of the lattice point's gradient with the offset (dx, dz) from it.
double GradientNoise::Gradient(int64_t ix, int64_t iz, double dx, double dz) const {
    uint32_t h = Mix(seed ^ 0x27d4eb2fu);
    h = Mix(h ^ static_cast<uint32_t>(ix));
    h = Mix(h ^ static_cast<uint32_t>(iz));
    switch (h >> 30) {
    case 0: return dx;
    case 1: return -dx;
    case 2: return dz;
    default: return -dz;
    }
}

double GradientNoise::GetValue(double x, double z) const {
    const double px = x * cosTurn - z * sinTurn + offsetX;
    const double pz = x * sinTurn + z * cosTurn + offsetZ;
    double fx = std::floor(px);
    double fz = std::floor(pz);
    double dx = px - fx;
    double dz = pz - fz;
    // A tiny negative coordinate rounds its offset up to exactly 1: it belongs to the
    // next lattice cell at offset 0.
    if (dx >= 1.0) {
        fx += 1.0;
        dx = 0.0;
    }
    if (dz >= 1.0) {
        fz += 1.0;
        dz = 0.0;
    }
    const int64_t ix = static_cast<int64_t>(fx);
    const int64_t iz = static_cast<int64_t>(fz);

    double value;
    if (interpolation == NI_NONE) {
        value = Gradient(ix, iz, dx, dz);
    } else {
        const double sx = Quintic(dx);
        const double sz = Quintic(dz);
        const double n0 = Lerp(Gradient(ix, iz, dx, dz), Gradient(ix + 1, iz, dx - 1.0, dz), sx);
        const double n1 =
            Lerp(Gradient(ix, iz + 1, dx, dz - 1.0), Gradient(ix + 1, iz + 1, dx - 1.0, dz - 1.0), sx);
        value = Lerp(n0, n1, sz);
    }
    // Keep the value strictly inside (-1, 1) also after conversion to float.
    if (value > kBelowOne) return kBelowOne;
    if (value < -kBelowOne) return -kBelowOne;
    return value;
}
