// Every name a new installation comes with can be read whole in every list that shows it: the
// devices, makers, machine-file formats, tools and the lists of the settings files, each put
// into the lists of the dialogs that show it and measured in the list's own font against the
// room the list gives it.
#include <panelkit/DeviceConfig.h>
#include <panelkit/GraveFileConfig.h>
#include <panelkit/KnifeFile.h>

#include "../../../itempool/tests/ProgramSettings.h"
#include "PanelkitRes.h"

#include <testkit/DialogLayout.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shippednamestest {

// A file of the installation beside the test program for the test's life.
class Shipped : public ProgramSettingsFile {
public:
    explicit Shipped(const char* pszName) : ProgramSettingsFile(pszName, ShippedFileText(pszName)) {}
};

// The names a kind of list shows, read through the functions that fill the dialogs' lists.
enum Names {
    CUTTERS,
    CUTTER_MAKERS,
    ENGRAVERS,
    ENGRAVER_MAKERS,
    FORMATS,
    FORMAT_MAKERS,
    TOOLS,
    MATERIALS,
    // Keys of a section of the main settings file.
    SETTINGS_KEYS,
    // Values of a section of "dialog.ini".
    DIALOG_LIST
};

// The engraver, laser and saw files: one list shows the devices of whichever it is given.
int (*const ENGRAVER_FILES[])(CString&) = {GetGraveConfigFile, GetLaserConfigFile, GetSawConfigFile};

std::vector<std::string> Strings(const CStringArray& list)
{
    std::vector<std::string> strings;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        strings.emplace_back(list[i]);
    return strings;
}

std::vector<std::string> EngraverNames(bool bMakers)
{
    std::vector<std::string> names;
    for (auto pathOf : ENGRAVER_FILES) {
        CString path;
        pathOf(path);
        CStringArray list;
        CWordArray ids;
        if (bMakers)
            GetAllGraveMakerName(list, path);
        else
            GetAllGraveName(list, ids, path);
        const std::vector<std::string> more = Strings(list);
        names.insert(names.end(), more.begin(), more.end());
    }
    return names;
}

std::vector<std::string> NamesOf(Names kind, const char* pszSection)
{
    CStringArray list;
    CStringArray values;
    CStringArray keys;
    CWordArray ids;
    switch (kind) {
    case CUTTERS:
        GetAllCutterName(list, ids);
        break;
    case CUTTER_MAKERS:
        GetAllMakerName(list);
        break;
    case ENGRAVERS:
        return EngraverNames(false);
    case ENGRAVER_MAKERS:
        return EngraverNames(true);
    case FORMATS:
        GetAllConfigName(list, ids);
        break;
    case FORMAT_MAKERS:
        GetAllCfgMakerName(list);
        break;
    case TOOLS:
        GetAllKnifeName(list, ids);
        break;
    case MATERIALS:
        GetDialogININameString("USEDEFINE", list);
        GetININameString("MATERIAL SIZE", values, keys);
        list.Append(keys);
        break;
    case SETTINGS_KEYS:
        GetININameString(pszSection, values, list);
        break;
    case DIALOG_LIST:
        GetDialogININameString(pszSection, list);
        break;
    }
    return Strings(list);
}

// Owner-drawn tool lists draw each name after a colour swatch twice as wide as their items,
// which are 18 pixels high.
const int TOOL_ITEM_HEIGHT = 18;
const int TOOL_TEXT_LEFT = 2 * TOOL_ITEM_HEIGHT + 4;

struct ListShown {
    int nID;
    Names names;
    const char* pszSection;
};

struct DialogCase {
    UINT nTemplate;
    std::vector<ListShown> lists;
};

INT_PTR CALLBACK TemplateOnly(HWND, UINT nMessage, WPARAM, LPARAM lParam)
{
    if (nMessage == WM_MEASUREITEM)
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = TOOL_ITEM_HEIGHT;
    return nMessage == WM_INITDIALOG;
}

// The tool combo boxes are the owner-drawn lists among these.
bool IsOwnerDrawn(HWND control)
{
    char kind[16] = {};
    GetClassNameA(control, kind, sizeof(kind));
    return lstrcmpiA(kind, "ComboBox") == 0 &&
           (GetWindowLongA(control, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// The names the list shows that do not fit, as "dialog/control: text (needed/room)".
std::vector<std::string> CutOffEntries(HWND dialog, UINT nTemplate, const ListShown& list,
                                       const std::vector<std::string>& names)
{
    HWND control = GetDlgItem(dialog, list.nID);
    const int nTextLeft = IsOwnerDrawn(control) ? TOOL_TEXT_LEFT : 1;
    std::vector<std::string> cutOff;
    for (const std::string& item : testkit::CutOffNames(control, names, nTextLeft))
        cutOff.push_back(std::to_string(nTemplate) + "/" + std::to_string(list.nID) + ": " + item);
    return cutOff;
}

TEST(ShippedNames, EveryListShowsEveryShippedNameWhole)
{
    std::vector<std::unique_ptr<Shipped>> files;
    for (const char* pszName : {"cutter.cfg", "grave.cfg", "laser.cfg", "sawer.cfg", "ngrvfile.cfg", "knifeset.cfg",
                                "vexlor6.ini", "dialog.ini"})
        files.push_back(std::make_unique<Shipped>(pszName));
    const std::vector<ListShown> deviceLists[] = {
        {{IDC_CONFIG_MAKERS, CUTTER_MAKERS, nullptr}, {IDC_CONFIG_PRODUCTS, CUTTERS, nullptr},
         {IDC_CONFIG_INSTALLED, CUTTERS, nullptr}},
        {{IDC_CONFIG_MAKERS, ENGRAVER_MAKERS, nullptr}, {IDC_CONFIG_PRODUCTS, ENGRAVERS, nullptr},
         {IDC_CONFIG_INSTALLED, ENGRAVERS, nullptr}},
        {{IDC_CONFIG_MAKERS, FORMAT_MAKERS, nullptr}, {IDC_CONFIG_PRODUCTS, FORMATS, nullptr},
         {IDC_CONFIG_INSTALLED, FORMATS, nullptr}},
    };
    const DialogCase cases[] = {
        {IDD_CUTTER_CONFIG, deviceLists[0]},
        {IDD_GRAVE_CONFIG, deviceLists[1]},
        {IDD_OUTFILE_CONFIG, deviceLists[2]},
        {IDD_MAKER_NAME, {{IDC_MAKERNAME_MAKER, ENGRAVER_MAKERS, nullptr}, {IDC_MAKERNAME_NAME, ENGRAVERS, nullptr}}},
        {IDD_CUT_OUT,
         {{IDC_CUTOUT_DEVICE, CUTTERS, nullptr},
          {IDC_CUTOUT_PORT, DIALOG_LIST, "PORT"},
          {IDC_CUTOUT_PRESETS, MATERIALS, nullptr},
          {IDC_CUTOUT_SAVEPAPER, DIALOG_LIST, "SAVEPAPER"},
          {IDC_CUTOUT_RATIO, SETTINGS_KEYS, "CUTRATIO"},
          {IDC_CUTOUT_SEAM, SETTINGS_KEYS, "ADDSPACE"}}},
        {IDD_GRAVE_OUT,
         {{IDC_GRVOUT_DEVICE, ENGRAVERS, nullptr},
          {IDC_GRVOUT_PORT, DIALOG_LIST, "PORTOUT"},
          {IDC_GRVOUT_ORDER, DIALOG_LIST, "OUTPUTSEQ"}}},
        {IDD_GRAVE_FILE_PARA,
         {{IDC_GRVFILE_CONFIG, FORMATS, nullptr},
          {IDC_GRVFILE_ORDER, DIALOG_LIST, "OUTPUTSEQ"},
          {IDC_GRVFILE_TOOLS, TOOLS, nullptr}}},
        {IDD_PAGE_COMSETUP, {{IDC_COM_PORT, DIALOG_LIST, "PORT"}}},
        {IDD_PAGE_CUTSIZE,
         {{IDC_CUTSIZE_ORIGIN, DIALOG_LIST, "USERCOR"}, {IDC_CUTSIZE_KNIFEPOS, DIALOG_LIST, "KNIFEPOS"}}},
        {IDD_PAGE_CFGSTAND, {{IDC_CFG_FORMAT, DIALOG_LIST, "GRAVEFILE"}}},
        {IDD_PAGE_CFGADV, {{IDC_CFG_UNIT, DIALOG_LIST, "UNIT"}}},
        {IDD_ENGRAVE_2D,
         {{IDC_ENGRAVE_MAIN_TOOL, TOOLS, nullptr},
          {IDC_ENGRAVE_SECOND_TOOL, TOOLS, nullptr},
          {IDC_ENGRAVE_MAIN_MODE, DIALOG_LIST, "GRAVE2D1"},
          {IDC_ENGRAVE_SECOND_MODE, DIALOG_LIST, "GRAVE2D2"}}},
        {IDD_ENGRAVE_3D,
         {{IDC_ENGRAVE3D_ROUGH_TOOL, TOOLS, nullptr},
          {IDC_ENGRAVE3D_FINE_TOOL, TOOLS, nullptr},
          {IDC_ENGRAVE3D_ROUGH_MODE, DIALOG_LIST, "GRAVE3D1"},
          {IDC_ENGRAVE3D_ISLAND_MODE, DIALOG_LIST, "GRAVE3D2"}}},
        {IDD_LASER_ENGRAVE, {{IDC_LASER_MODE, DIALOG_LIST, "LASERSTYLE"}}},
        {IDD_LASER_IMAGE,
         {{IDC_LASERIMG_CONVERSION, DIALOG_LIST, "IMAGECHANGE"}, {IDC_LASERIMG_MODE, DIALOG_LIST, "IMAGESTYLE"}}},
        {IDD_CUT_LETTER, {{IDC_ENGRAVE_MAIN_TOOL, TOOLS, nullptr}}},
        {IDD_ROUTER_PARA, {{IDC_ROUTER_ROUGH_TOOL, TOOLS, nullptr}, {IDC_ROUTER_FINE_TOOL, TOOLS, nullptr}}},
        {IDD_DRILL_POINT, {{IDC_DRILL_TOOL, TOOLS, nullptr}}},
        {IDD_DRILL_CONTOUR, {{IDC_DRILL_TOOL, TOOLS, nullptr}}},
        {IDD_DRILL_MATRIX, {{IDC_DRILL_TOOL, TOOLS, nullptr}}},
        {IDD_ENGRAVE_IMAGE, {{IDC_IMGENGRAVE_TOOL, TOOLS, nullptr}, {IDC_IMGENGRAVE_CUT_TOOL, TOOLS, nullptr}}},
        {IDD_FILL_ENGRAVE, {{IDC_FILL_ROUGH_TOOL, TOOLS, nullptr}, {IDC_FILL_FINE_TOOL, TOOLS, nullptr}}},
        {IDD_GRAVE_ATTR, {{IDC_GRAVEATTR_TOOL, TOOLS, nullptr}}},
        {IDD_GRAVE_SPLIT_ATTR, {{IDC_SPLITATTR_TOOL, TOOLS, nullptr}}},
        {IDD_SPLIT_LINE, {{IDC_SPLITLINE_TOOL, TOOLS, nullptr}}},
        {IDD_KNIFE_SET, {{IDC_KNIFE_LIST, TOOLS, nullptr}}},
    };
    std::vector<std::string> cutOff;
    for (const DialogCase& c : cases) {
        // Pages are children: the desktop holds them here.
        HWND dialog = CreateDialogParamA(GetModuleHandleA("Panelkit.dll"), MAKEINTRESOURCEA(c.nTemplate),
                                         GetDesktopWindow(), TemplateOnly, 0);
        ASSERT_NE(dialog, nullptr) << c.nTemplate;
        for (const ListShown& list : c.lists) {
            ASSERT_NE(GetDlgItem(dialog, list.nID), nullptr) << c.nTemplate << "/" << list.nID;
            const std::vector<std::string> names = NamesOf(list.names, list.pszSection);
            EXPECT_FALSE(names.empty()) << c.nTemplate << "/" << list.nID;
            const std::vector<std::string> more = CutOffEntries(dialog, c.nTemplate, list, names);
            cutOff.insert(cutOff.end(), more.begin(), more.end());
        }
        DestroyWindow(dialog);
    }
    EXPECT_EQ(cutOff, std::vector<std::string>());
}

} // namespace shippednamestest
