// quelb SCHEDULE COMMAND...: runs COMMAND through the shell when today matches SCHEDULE.
#include <span>

#include "host/run_end.h"
#include "schedule/run.h"

int main(int argc, char** argv) {
  quelb::StartRun();
  quelb::RunSchedule(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
}
