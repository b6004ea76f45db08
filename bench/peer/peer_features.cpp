#include "bench/peer/peer_features.h"

#include <cpu_features/cpuinfo_x86.h>

namespace peer {

bool X86InfoSaysAvx2() { return cpu_features::GetX86Info().features.avx2 != 0; }

}  // namespace peer
