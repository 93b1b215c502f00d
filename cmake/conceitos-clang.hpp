// Included first in every C++ file of a clang build. clang 16 implements what libstdc++ 12's
// <expected> needs but still reports the older concepts level, which hides std::expected.
#if defined(__clang__) && __cpp_concepts < 202002L
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wmacro-redefined"
#define __cpp_concepts 202002L
#pragma clang diagnostic pop
#endif
