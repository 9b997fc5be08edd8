/*
 * Saves the data files as one set through SaveFileSet and turns a failed save into a single
 * message to the user, held back until a later save succeeds. WithOldTail joins a new record head
 * to the bytes the current set member still holds beyond it.
 */
#include "platform/DataFiles.h"

#include "platform/FileIo.h"

namespace brindle {

bool WriteDataFiles(DataFolder& folder, Desktop& desktop, const std::vector<FileContents>& set,
                    const std::string& what) {
    try {
        SaveFileSet(*folder.Files, folder.Path, set);
    } catch (const FileError& e) {
        TellCannotSave(folder, desktop, what, e.what());
        return false;
    }
    // A save worked, so the next failure warns the user again.
    folder.StorageWarned = false;
    return true;
}

void TellCannotSave(DataFolder& folder, Desktop& desktop, const std::string& what,
                    const std::string& reason) {
    if (folder.StorageWarned)
        return;
    folder.StorageWarned = true;
    desktop.ShowMessage("Brindle cannot save its " + what + " in the folder \"" +
                        folder.Path.string() +
                        "\". Your changes are kept while Brindle runs but will be lost when it "
                        "closes.\n\n" +
                        reason);
}

Bytes WithOldTail(DataFolder& folder, const std::string& name, Bytes head) {
    // Reading from head's length keeps only the bytes head does not cover; a missing file adds
    // nothing.
    const Bytes tail = ReadSetMemberFrom(*folder.Files, folder.Path, name, head.size());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace brindle
