// The varnel program. The command-line subcommands (line_commands.h) run here, in a program
// that loads no window system: a script that reads the facts of thousands of records starts
// each in a fraction of the time. Everything else (the viewer, `render`, the analysis
// pictures, --help over all subcommands) is the window program's, started in this
// program's place with the same arguments.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/line_commands.h"

namespace {

// The window program beside this one (in the build tree and in the installed bin folder);
// empty when this program cannot tell where it is. Never a name alone, which execv would
// take from the current folder.
std::string WindowProgram() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    const std::string path(self, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1) + "varnel-window";
}

// Whether `arg` names one of the program's own subcommands.
bool OwnSubcommand(CLI::App& app, const char* arg) {
    const auto named = app.get_subcommands([arg](CLI::App* sub) { return sub->check_name(arg); });
    return !named.empty();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace varnel::app;
    CLI::App app{kDescription, kProgram};
    AddLineCommands(app, true);
    if (argc < 2 || !OwnSubcommand(app, argv[1])) {
        const std::string window = WindowProgram();
        if (window.empty()) {
            std::fprintf(stderr, "%s: cannot find the window program: /proc/self/exe: %s\n",
                         kProgram, std::strerror(errno));
            return 1;
        }
        ::execv(window.c_str(), argv);
        std::fprintf(stderr, "%s: cannot start the window program %s: %s\n", kProgram,
                     window.c_str(), std::strerror(errno));
        return 1;
    }
    try {
        app.parse(argc, argv);
        // A subcommand's results are only given when all of them reached standard output.
        varnel::cli::FinishOutput();
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return 0;
}
