// The command line handed to the main window, and the pixel sizes of its options.
#include "ovFuzzSupport.h"

#include "shell/ovConsoleParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const ovConsoleParameters::Command command = ovConsoleParameters::parse(text);
    for (const ovConsoleParameters::Option& option : command.options)
    {
        double value = 0.0;
        (void)ovConsoleParameters::readPixelSize(option.second, &value);
    }
    return 0;
}
