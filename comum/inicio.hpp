#pragma once
// What a program of the launcher does before anything else: the launcher's main, the page
// tests' bench and the benches all call it, so a bench runs what the launcher runs.

namespace comum {

// The first call of main, before any other thread exists (it sets the environment).
void iniciar_processo();

}  // namespace comum
