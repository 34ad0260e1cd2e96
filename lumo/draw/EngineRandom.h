#pragma once

namespace tavok::lumo
{

// The engine's own seeded generator of the particles and drawing utilities: one process-wide
// 32-bit state, 0 until seeded, advanced as state x 214013 + 2531011 before each draw.

// The seed, or the system tick count for 0.
void seed_random(unsigned seed);
// a + (state >> 16) / 65535 x (b - a): a value in [a, b].
float random_float(float a, float b);
// a + ((state >> 15) XOR state) modulo (b - a + 1).
int random_int(unsigned a, unsigned b);
// One of 101 evenly spaced values from a to b, from the project's 15-bit generator; a when b
// is not above a.
float random_between(float a, float b);

} // namespace tavok::lumo
