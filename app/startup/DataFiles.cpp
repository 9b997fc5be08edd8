/*
 * Writes a data file's head and turns a write failure into a single user warning, kept from
 * repeating by program.StorageWarned.
 */
#include "startup/DataFiles.h"

#include "Program.h"
#include "platform/FileIo.h"

namespace brindle {

bool WriteDataFile(Program& program, const char* name, const Bytes& head, const std::string& what) {
    try {
        OverwriteFileStart(program.ProgramFolder / name, head);
    } catch (const FileError& e) {
        if (!program.StorageWarned) {
            program.StorageWarned = true;
            program.desktop.ShowMessage("Brindle cannot save its " + what + " in the folder \"" +
                                        program.ProgramFolder.string() +
                                        "\". Your changes are kept while Brindle runs but will "
                                        "be lost when it closes.\n\n" +
                                        e.what());
        }
        return false;
    }
    // A success clears the flag, so the next failure warns again.
    program.StorageWarned = false;
    return true;
}

}  // namespace brindle
