#pragma once
// Shared by the polynomial solvers of every degree.

// c[0] x^n + ... + c[n], the powers of x formed by repeated multiplication.
double PolyValue(const double* c, int degree, double x);

// Walks lo, the critical points strictly inside (lo, hi) in ascending order, and hi,
// recording the roots of the polynomial found at the points or by bisection between
// points of opposite sign. Returns the number of roots written, at most the degree.
int WalkForRoots(double* c, int degree, const double* critical, int count, double* roots, double lo, double hi);

const int kBoundedRootsRoom = 8;

// The roots in [lo, hi] of the polynomial of the given degree (below
// kBoundedRootsRoom), coefficients highest first, in ascending order: each
// found by bisection between neighbouring roots of its derivative in
// [lo, hi], down to a straight line. No coefficient is divided by another,
// so a leading one far smaller than the rest, which the closed forms would
// divide by, costs no precision.
int BoundedRoots(const double* c, int degree, double lo, double hi, double* roots);
