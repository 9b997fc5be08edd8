// brindle-agenda: Brindle's appointment store from the command line (see --help).
#include <string>
#include <vector>

#include "agenda/AgendaCommand.h"
#include "agenda/Output.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    brindle::agenda::Output out(1);
    brindle::agenda::Output err(2);
    return brindle::agenda::RunAgenda(args, out, err);
}
