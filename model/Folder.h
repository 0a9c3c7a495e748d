// Folder: one folder of the library tree, with its ids, its cards, its sub-folders and its sharing and card defaults.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/Card.h"

namespace vendrel {

struct Folder;
using FolderPtr = std::shared_ptr<Folder>;
using FolderList = std::vector<FolderPtr>;

// Every member has an initializer so partial designated initializers compile warning-free.
struct Folder {
    std::string name{};
    std::string id{};       // run-time id, made afresh at every read, creation and copy; never stored
    std::string staticID{}; // lasting id, stored; the prefix of the folder's preference keys
    std::string created{};  // UTC "yyyy-MM-dd HH:mm:ss"; older libraries may use "." between the time fields
    // Lists are shared pointers because a moved folder's copy shares them with the original,
    // and a null list (a sub-folder without cards) is told apart from an empty one.
    std::shared_ptr<CardList> cards{};
    std::shared_ptr<FolderList> subfolders{};
    bool isOpen = false;     // expand state of the folder's row; never stored
    std::string shareCode{}; // given by the web service when published; empty = not shared
    int isPublic = 0;
    int colorID = 0;     // colour new cards take; -1 = none
    std::string langF{}; // speech locale new cards take for their front
    std::string langB{};
};

} // namespace vendrel
