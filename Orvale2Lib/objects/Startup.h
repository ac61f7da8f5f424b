#ifndef OV2_STARTUP_H
#define OV2_STARTUP_H

namespace OV2 {

// Start and stop the framework's process-wide registries.
void startup();
void shutdown();

} // namespace OV2

#endif
