#pragma once

// Marks the functions between LUMO_AVX2_BEGIN and LUMO_AVX2_END as built for
// AVX2, so that their loops use 256-bit vectors and AVX2 intrinsics inline
// into them. g++ takes a target pragma for the region; clang ignores that
// pragma (it built these functions without AVX, and refused the intrinsics),
// so there the target attribute is put on every function of the region,
// lambdas and template instances included. Only x86-64 has the region; the
// code calls it only where ProcessorHasAvx2().
#if defined(__x86_64__) && defined(__clang__)
#define LUMO_HAS_AVX2_REGION 1
#define LUMO_AVX2_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define LUMO_AVX2_END _Pragma("clang attribute pop")
#elif defined(__x86_64__) && defined(__GNUC__)
#define LUMO_HAS_AVX2_REGION 1
#define LUMO_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define LUMO_AVX2_END _Pragma("GCC pop_options")
#endif
