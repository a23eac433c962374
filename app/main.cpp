// quelb SCHEDULE COMMAND...: runs COMMAND through the shell when today matches SCHEDULE.
#include <unistd.h>

#include <span>

#include "app/run.h"
#include "host/console.h"
#include "host/process.h"
#include "host/writer.h"

int main(int argc, char** argv) {
  quelb::StartProcess();
  quelb::DescriptorWriter output(STDOUT_FILENO);
  quelb::Console console(quelb::DetectConsoleTarget(output, quelb::RunTimeError));
  console.Start();
  quelb::RunSchedule(console, std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
}
