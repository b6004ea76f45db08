// cpu_features (Debian: libcpu-features-dev) behind a small interface of its own, for the comparison of
// the first feature query.
#pragma once

namespace peer {

// One GetX86Info() on this machine; true when it says AVX2.
bool X86InfoSaysAvx2();

}  // namespace peer
