#pragma once

#include <QIcon>

#include <array>

// The sampler's image list, four 16 x 16 pictures drawn by the program: a question sheet (the tree's
// items), the sheet with a green plus (add), a pencil (edit) and a red cross (delete).
std::array<QIcon, 4> samplerIcons();
