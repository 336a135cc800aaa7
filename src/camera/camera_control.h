// Camera commands: flat free functions over the module's interface pointers.
// Every command returns 1 on success and 0 on failure, unless noted.
#pragma once

// Extension unit (selectors 0x11, 0x13, 0x16, 0x17)
int GetPrivacyStatus(unsigned char *status);
int SetPrivacyStatus(unsigned char status);
int GetFocusStep(unsigned char *step);
int SetFocusStep(unsigned char step);
int GetZoomStep(int *step);
int SetZoomStep(unsigned char step);
int ClearPreset(unsigned char preset);
int SetPreset(unsigned char preset);
int CallPreset(unsigned char preset);

// Camera control: relative pan and tilt, zoom, focus
int MoveUpStart();
int MoveUpStop();
int MoveDownStart();
int MoveDownStop();
int MoveLeftStart();
int MoveLeftStop();
int MoveRightStart();
int MoveRightStop();
int StepUp();
int StepDown();
int StepLeft();
int StepRight();
int ZoomInc();
int ZoomDec();
int FocusInc();
int FocusDec();

// Video proc amp
int SetHueForMirrorFlip(int value);
int GetBrightness(int *value);
int GetContrast(int *value);
int GetSaturation(int *value);
int GetSharpness(int *value);
int GetGamma(int *value);
int GetWhiteBalance(int *value);
int GetPowerline(int *value);
int SetBrightness(int value);
int SetContrast(int value);
int SetSaturation(int value);
int SetSharpness(int value);
int SetGamma(int value);
int SetWhiteBalance(int value);
int SetWhiteBalanceAuto(int value);
int SetPowerline(int value);

// Opening (re-done by every extension-unit and property command)
int OpenDevice();
void ReleaseDevice();

// Bridge and image-sensor registers; mirror and flip. These use the
// interfaces of the last opening and do not open the camera themselves.
int ReadRegister(unsigned short address, unsigned char *value);
int WriteRegister(unsigned short address, unsigned char value);
int SensorWrite(unsigned char address_length, const unsigned char *address,
                unsigned char data_length, const unsigned char *data);
int SensorRead(unsigned char address_length, const unsigned char *address,
               unsigned char data_length, unsigned char *data);
int SetMirrorFlip(unsigned char mirror, unsigned char flip);
int CheckBridgeFlag();
int CheckSensorId();
int SetSensorMirrorFlip(unsigned char mirror, unsigned char flip);
int CheckSensorIdAlt();
