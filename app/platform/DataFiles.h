#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/FileSet.h"
#include "platform/FileSystem.h"

namespace brindle {

// The program folder, where the data files live, and what the user has been told about it.
struct DataFolder {
    std::filesystem::path Path;
    FileSystem* Files = &RealFileSystem();
    bool StorageWarned = false;  // the user has been told the folder cannot be written
};

// Saves the files as one set (see SaveFileSet). When the folder cannot be written the user is
// told once, until a save succeeds again, that `what` cannot be saved, with the folder and the
// reason; the program goes on with what it holds in memory. Tells whether the set was saved.
bool WriteDataFiles(DataFolder& folder, Desktop& desktop, const std::vector<FileContents>& set,
                    const std::string& what);

// The tell-once rule on its own, for a save that failed before it reached the folder.
void TellCannotSave(DataFolder& folder, Desktop& desktop, const std::string& what,
                    const std::string& reason);

// `head` followed by whatever the file `name` now holds behind head's length (only that part is
// read): a record file is written over its start and keeps the bytes behind. Raises FileError
// when the file cannot be read.
Bytes WithOldTail(DataFolder& folder, const std::string& name, Bytes head);

}  // namespace brindle
