#pragma once

// The standard normal curve, for the readiness forecast's large sections.

// P(Z <= z) for a standard normal Z.
double normalDistribution(double z);
// The z with P(Z <= z) = p: minus infinity at 0 and below, infinity at 1 and above.
double normalQuantile(double p);
