#pragma once

class QFileDialog;

// Qt's own file dialog, as every window of the program opens it: sizes and
// dates in the window's language (Qt words them in the system's), and room
// enough that neither is cut short.
namespace FileDialogs {

void prepare(QFileDialog &dialog);

} // namespace FileDialogs
