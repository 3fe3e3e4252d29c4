// expect: poisoned
#include <chrono>
#include <thread>
// The duration reads no clock; the sleep is what gets refused.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }
