// Fuzz target of what a remote view sends the controller: every line of the
// input goes through a view mailbox's ProcessCommand. Nothing may crash or
// leave the sanitizers unhappy, no reply is made, and every event that
// reaches the listener carries a key of 0 to 21, a state of 0 to 4 and an
// encoder of 0 or 1; an over-long line brings none. libFuzzer target with
// PELKO_LIBFUZZER, else a random-mutation run: controller_view_fuzz [rounds]
// [seed].

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/RandomMutationDriver.h"
#include "viewserver/IViewMailBox.h"
#include "viewserver/ViewMailBox.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

class CheckingListener : public IViewMailBox {
public:
    void ViewOnKeyChange(KEY_ID key, KEY_STATE state) override
    {
        require(key >= 0 && key <= kNumberOfKeys);
        require(state >= 0 && state <= 4);
        ++events;
    }
    void ViewOnEncoderChange(ENCODER_ID encoder, int, unsigned long) override
    {
        require(encoder == 0 || encoder == 1);
        ++events;
    }
    int events = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckingListener listener;
    ViewMailBox mailbox(&listener, std::chrono::milliseconds(0));
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        end = end == std::string::npos ? input.size() : end + 1;
        listener.events = 0;
        require(mailbox.ProcessCommand(input.substr(start, end - start)).empty());
        // A line longer than the mailbox reads is dropped unread.
        require(end - start <= ViewMailBox::kLongestLine || listener.events == 0);
        start = end;
    }
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    const std::vector<std::string> seeds = {
        "set \\\\Keys\\Store Press\r\nset \\\\Keys\\MuteHighR Release\nset \\\\Keys\\StorePress\n",
        "bump \\\\Encoders\\Main -3\r\nset \\\\Encoders\\Aux 99999999999999\nbump \\\\Encoders\\Main --\n",
        "set \\\\Keys\\Rta   Held \t\r\nset \\\\Encoders\\Main -2147483649\n",
        // A 64 KiB line, and a key line just over the longest the mailbox reads.
        "set \\\\Keys\\" + std::string(65536, 'a') + "\nset \\\\Keys\\Store Press\n",
        "set \\\\Keys\\Store" + std::string(235, ' ') + "Press\n",
    };
    const std::string alphabet = "\\\\ \t\r\n-0123456789setbumpKeysEncodersMainStorePressReleaseHeldRepeat\x01\xff";
    return runRandomMutations(argc, argv, seeds, alphabet);
}
#endif
