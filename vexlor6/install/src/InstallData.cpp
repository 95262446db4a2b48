/*
 * Runs the makers in a fixed order and stops at the first that fails, so error holds that maker's
 * message alone.
 */
#include "InstallData.h"

namespace installdata {

bool MakeInstallation(const std::string& sourceFolder, const std::string& outputFolder, std::string& error)
{
    return MakeSettingsFiles(sourceFolder + "\\settings", outputFolder, error)
           && MakeDeviceFiles(sourceFolder, outputFolder, error) && MakeToolFiles(sourceFolder, outputFolder, error)
           && MakeFormatFiles(sourceFolder, outputFolder, error);
}

} // namespace installdata
