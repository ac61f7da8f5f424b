#include "asyncnet/Hive.h"

Hive::Hive() : work(std::make_unique<WorkGuard>(service.get_executor())) {}

Hive::~Hive() = default;

bool Hive::HasStopped()
{
    uint32_t expected = 1;
    return stopped.compare_exchange_strong(expected, 1);
}

void Hive::Run() { service.run(); }

void Hive::Poll() { service.poll(); }

void Hive::Stop()
{
    uint32_t expected = 0;
    if (!stopped.compare_exchange_strong(expected, 1))
        return;
    work.reset();
    service.run();
    service.stop();
}

void Hive::Reset()
{
    uint32_t expected = 1;
    if (!stopped.compare_exchange_strong(expected, 0))
        return;
    service.restart();
    work = std::make_unique<WorkGuard>(service.get_executor());
}
