#ifndef PELKO_MODEL_H
#define PELKO_MODEL_H

// The model program: starts the DSP driver, loads the design, opens the
// consoles and ticks the DSP client and the device every 50 ms until the
// node's shutdown request or a stop signal (Platform::catchStopSignals);
// either ends it in order, and only the request runs the system's shutdown
// command. 0 after an orderly end; a fatal error is printed on standard
// output and gives 1.
int runModel(int argc, const char* const argv[]);

// The four audio-lock hooks of the framework's processing objects; the model
// has nothing to lock, and nothing calls them.
class CProcessingObject;
void* AllocateAudioLock(CProcessingObject* object);
void DisposeAudioLock(void* lock);
void LockAudio(void* lock);
void UnlockAudio(void* lock);

#endif
