#include "InstallData.h"

namespace installdata {

bool MakeInstallation(const std::string& sourceFolder, const std::string& outputFolder, std::string& error)
{
    return MakeSettingsFiles(sourceFolder + "\\settings", outputFolder, error);
}

} // namespace installdata
