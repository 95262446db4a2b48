#pragma once
// Sends a job file as Start does, through a sender without its window: the
// file is checked, the port its record names opened and the job written.
// The port stays open for the caller to close.
#include "PlotfeedDlg.h"

#include <gtest/gtest.h>

#include <string>

namespace plotfeedtest {

inline void SendJobFile(CPlotfeedDlg& dlg, const std::string& path, int nPort = -1)
{
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    tagCUTJOBHEAD head;
    ASSERT_EQ(CheckCutJobFile(file, head), CUTJOB_SOUND);
    if (nPort >= 0)
        head.comm.nPort = static_cast<BYTE>(nPort);
    ASSERT_EQ(head.comm.nPort < 4 ? dlg.OpenPort(head.comm) : dlg.OpenFilePort(head.comm), 1);
    EXPECT_EQ(dlg.OutputJob(file, head.cutter, head.cut), 1);
}

} // namespace plotfeedtest
