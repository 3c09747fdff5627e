/*
 * Passes argc and argv to Startup::run; its return is the exit code.
 */
#include "shell/Startup.h"

int main(int argc, char **argv)
{
    return lanxi::shell::Startup::run(argc, argv);
}
