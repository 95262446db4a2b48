#pragma once
// The files a new installation comes with, made from the readable sources of vexlor6/install:
// the settings lists (settings/, UTF-8 text) and the device, tool and machine-file format
// files. scripts/assets/make_installation.sh makes them into vexlor6/install/files, which is
// committed; the build puts them beside the program (Install.cmake).
#include <string>
#include <vector>

namespace installdata {

// Makes every file of the installation from the sources in sourceFolder into outputFolder
// (both Windows paths, the output folder there already). False, with what is wrong and where
// in error, when a source is not right; the output is then incomplete.
bool MakeInstallation(const std::string& sourceFolder, const std::string& outputFolder, std::string& error);

// The settings texts: each file of the folder as GBK text with CR LF line ends.
bool MakeSettingsFiles(const std::string& settingsFolder, const std::string& outputFolder, std::string& error);

// The device files ("cutter.cfg", "grave.cfg", "laser.cfg", "sawer.cfg") from devices.txt.
bool MakeDeviceFiles(const std::string& sourceFolder, const std::string& outputFolder, std::string& error);
// The tool library "knifeset.cfg" and the engraving dialogs' style files from tools.txt.
bool MakeToolFiles(const std::string& sourceFolder, const std::string& outputFolder, std::string& error);
// The machine-file formats "ngrvfile.cfg" and the last output "grvfile.cfg" from formats.txt.
bool MakeFormatFiles(const std::string& sourceFolder, const std::string& outputFolder, std::string& error);

// The names of the files in the folder, in name order; its subfolders are left out.
std::vector<std::string> FilesIn(const std::string& folder);
// The whole file as it is; false when it cannot be read.
bool ReadText(const std::string& path, std::string& text);
// UTF-8 text as GBK; false when it holds a character that GBK has not.
bool ToGbk(const std::string& utf8, std::string& gbk);

} // namespace installdata
