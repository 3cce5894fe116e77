// A small 2D noise kit: a gradient basis, a scale-and-offset stage and a domain-scaling
// stage. Everything is evaluated in double precision and is a pure function of the
// module settings and the input point, so a world regenerates identically in every run.
#pragma once
#include <cstdint>

enum NOISE_INTERPOLATION {
    NI_NONE,    // the value of the lattice point below and to the left only
    NI_QUINTIC, // 6t^5 - 15t^4 + 10t^3 blend over the four surrounding lattice points
};

// Gradient noise whose lattice gradients are the four unit axis directions, picked per
// lattice point by a hash of the point and the seed. The input is first turned by a
// seed-derived angle and moved by a seed-derived offset, so that integer inputs and cell
// centres do not fall on lattice points (where plain gradient noise is always 0).
// Values lie strictly between -1 and 1.
class GradientNoise {
public:
    GradientNoise(int seed, NOISE_INTERPOLATION interpolation);
    double GetValue(double x, double z) const;

private:
    double Gradient(int64_t ix, int64_t iz, double dx, double dz) const;

    uint32_t seed;
    NOISE_INTERPOLATION interpolation;
    double cosTurn, sinTurn;
    double offsetX, offsetZ;
};

// value × scale + bias of its source.
class ScaleBias {
public:
    ScaleBias(const GradientNoise* source, double scale, double bias)
        : source(source), scale(scale), bias(bias) {}
    double GetValue(double x, double z) const { return source->GetValue(x, z) * scale + bias; }

private:
    const GradientNoise* source;
    double scale, bias;
};

// Its source evaluated at (x × scaleX, z × scaleZ).
template <typename Source>
class ScalePoint {
public:
    ScalePoint(const Source* source, double scaleX, double scaleZ)
        : source(source), scaleX(scaleX), scaleZ(scaleZ) {}
    double GetValue(double x, double z) const { return source->GetValue(x * scaleX, z * scaleZ); }

private:
    const Source* source;
    double scaleX, scaleZ;
};
