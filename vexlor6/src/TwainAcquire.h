#pragma once
// Pictures from a scanner through the platform's TWAIN source manager: the manager is loaded
// when a scan or a source choice starts, the source shows its own window, and each image it
// transfers goes to the receiver window as MM_PLACEPICTURE with the packed bitmap, which the
// receiver owns from then on. One source at a time; the state is the process's.
#include "TwainTypes.h"

// Keeps the program's identity and the window that owns the manager and the source's window.
void SetTwainAppIdentity(const TW_IDENTITY* pIdentity, HWND hOwner);

// 1 when the source manager is open afterwards.
int OpenTwainManager();
// The manager-open flag afterwards.
int CloseTwainManager();
// The user's choice among the sources; TWRC_SUCCESS when one was chosen.
int SelectTwainSource();
// The default source, opened for 300 dots per inch black and white; the source-open flag.
int OpenTwainSource();
// Shows the source's own window; 1 when the source took the request.
int EnableTwainSource();
void DisableTwainSource();
void CloseTwainSource();
// Opens and enables the default source; the images arrive through ProcessTwainMessage.
void AcquireTwainImage();
// Offers a message of the program's loop to the open source first; TRUE when it was the
// source's. A transfer the source announces is carried out at once, to the receiver.
BOOL ProcessTwainMessage(MSG* pMsg, HWND hReceiver);
// Transfers every pending image, then closes everything; the source's answer to the first
// request for the image's description.
int TransferTwainImages(HWND hReceiver);
// One image to the receiver: its bitmap, or 0 when the transfer gave none.
void SendTwainImage(HWND hReceiver);
// Disables and closes the source and closes the manager; the manager-open flag afterwards.
int CloseTwainAll();

int IsTwainManagerOpen();
int IsTwainSourceOpen();
// Set from the enabling request until the source is closed; scanning commands wait meanwhile.
int IsTwainSourceEnabled();
void SetTwainSourceEnabled(int bEnabled);

// The open source's pixel type (TWPT_BW, TWPT_GRAY, TWPT_RGB...): the current item of the
// enumeration it answers, or its one value; -1 when it answers neither.
int GetTwainPixelType();
// Asks the open source for a pixel type given as one value of the item type; its answer.
int SetTwainPixelType(int nItemType, int nValue);
