/*
 * Fills a square lattice with seeded random values, blends between the four lattice points around
 * a position, and stacks four such lattices from coarse to fine. The values are drawn in the
 * constructors and only read afterwards. Equal seeds therefore give equal fields.
 */
#pragma once

#include "palette.h"

#include <QVector>

#include <vector>

// Smooth value noise in 0..1, several octaves, seeded, for ground textures.
class ValueNoise
{
public:
    ValueNoise(int cells, quint32 seed) : m_cells(cells), m_values((cells + 1) * (cells + 1))
    {
        art::Rng rng(seed);
        for (double& v : m_values)
            v = rng.uniform();
    }
    // u, v in 0..1
    double sample(double u, double v) const
    {
        const double x = qBound(0.0, u, 1.0) * m_cells;
        const double y = qBound(0.0, v, 1.0) * m_cells;
        // At u = 1 with 6 cells, x is 6 and ix is held at 5, so fx becomes 1 and the last lattice
        // point is read, not one past it. The cell count must be at least 1.
        const int ix = qMin(int(x), m_cells - 1);
        const int iy = qMin(int(y), m_cells - 1);
        const double fx = smooth(x - ix);
        const double fy = smooth(y - iy);
        const double a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
        const double b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
        return a + (b - a) * fy;
    }

private:
    // The slope is zero at both ends, so no creases show along the cell borders.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    double at(int x, int y) const { return m_values[y * (m_cells + 1) + x]; }
    int m_cells;
    QVector<double> m_values;
};

class Fbm
{
public:
    explicit Fbm(quint32 seed)
    {
        const int cells[] = {6, 16, 40, 110};
        // Each octave gets its own seed: 11 becomes 11, 34, 57 and 80.
        for (int i = 0; i < 4; ++i)
            m_octaves.emplace_back(cells[i], seed * (2 * i + 1) + i);
    }
    double sample(double u, double v) const
    {
        double sum = 0, weight = 0, amp = 1;
        for (const ValueNoise& n : m_octaves) {
            sum += n.sample(u, v) * amp;
            weight += amp;
            amp *= 0.5;
        }
        // The weights 1, 0.5, 0.25 and 0.125 add up to 1.875; dividing by that keeps the result in
        // the range of a single octave.
        return sum / weight;
    }

private:
    std::vector<ValueNoise> m_octaves;
};
