// Stands in for the desktop's keyring prompt in a test run: the keyring's own prompt protocol, answered
// by the mock prompter that the keyring's crypto library ships for tests, loaded at run time so that no
// development files are needed. Prints the bus name to point the keyring at, then takes one line per
// prompt to come from standard input: "password TEXT" (typed and confirmed) or "cancel".
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using StartFn = const char* (*)();
using StopFn = void (*)();
using PasswordOkFn = void (*)(const char* password, const char* firstProperty, ...);
using CancelFn = void (*)();

} // namespace

int main()
{
    void* gcr = dlopen("libgcr-base-3.so.1", RTLD_NOW);
    if (!gcr) {
        std::printf("unavailable %s\n", dlerror());
        return 2;
    }
    const auto start = reinterpret_cast<StartFn>(dlsym(gcr, "gcr_mock_prompter_start"));
    const auto stop = reinterpret_cast<StopFn>(dlsym(gcr, "gcr_mock_prompter_stop"));
    const auto passwordOk =
        reinterpret_cast<PasswordOkFn>(dlsym(gcr, "gcr_mock_prompter_expect_password_ok"));
    const auto cancel = reinterpret_cast<CancelFn>(dlsym(gcr, "gcr_mock_prompter_expect_password_cancel"));
    if (!start || !stop || !passwordOk || !cancel) {
        std::printf("unavailable mock prompter\n");
        return 2;
    }
    const char* name = start();
    std::printf("prompter %s\n", name ? name : "");
    std::fflush(stdout);

    char line[1024];
    while (std::fgets(line, sizeof line, stdin)) {
        std::string command(line);
        while (!command.empty() && (command.back() == '\n' || command.back() == '\r'))
            command.pop_back();
        if (command.rfind("password ", 0) == 0)
            passwordOk(command.c_str() + std::strlen("password "), nullptr);
        else if (command == "cancel")
            cancel();
        std::printf("ok\n");
        std::fflush(stdout);
    }
    stop();
    return 0;
}
