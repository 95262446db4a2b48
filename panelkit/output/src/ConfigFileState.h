#pragma once
// Whether the device, tool and format files can be used as they are: sound, missing, or
// damaged (configfile::ConfigFileState), for the dialogs that tell the user which file and what
// to do.
#include <classlib/String.h>

namespace configfilestate {

// A device family's file ("cutter.cfg", "grave.cfg", "laser.cfg", "sawer.cfg").
int DeviceFileState(const CString& path);
// "knifeset.cfg".
int KnifeFileState();
// "ngrvfile.cfg".
int FormatsFileState();

} // namespace configfilestate
