// The services' share of the frame's completion step.
#include "runtime/PlatformServices.h"

namespace runtime {

void PlatformServices::poll(double now) {
    if (web) web->poll();
    if (sounds) sounds->poll();
    if (audio) audio->poll(now);
}

}  // namespace runtime
