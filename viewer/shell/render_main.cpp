// `varnel-render FILE -o OUT [options]`: the render command on its own.
#include <CLI/CLI.hpp>

#include "render_command.h"

int main(int argc, char** argv) {
    CLI::App app("Draw one page of a SEG-D record as the viewer would");
    app.require_subcommand(0, 1);
    CLI::App* render = varnel::AddRenderCommand(app);
    // Without a subcommand name the arguments are the render command's own.
    app.prefix_command(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args.front() != "render") args.insert(args.begin(), "render");
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    (void)render;
    return 0;
}
