<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CDeviceListModel</name>
    <message>
        <source>IP conflict: %1 devices answer at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
… and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply came through %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFilterEdit</name>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CHttpSettingsDialog</name>
    <message>
        <source>Device web settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty: the character set of the current locale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes effect the next time Vorlisk starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default P2P server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device text encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text encoding &quot;%1&quot; is not known here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CIpAddressEdit</name>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CVorliskDlg</name>
    <message>
        <source>Settings...	Ctrl+,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 device listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 devices listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; 1 IP conflict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; %1 IP conflicts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; %1%2 left out, the list is full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list holds at most %1 devices; further devices of this search are left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending the new IP settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 row copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rows copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the device list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV (*.csv);;JSON (*.json)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list was not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list could not be saved to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 devices saved to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not pinged: &quot;%1&quot; is not an IPv4 address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy	Ctrl+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy MAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open web page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ping this address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export…	Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updata Files(*.package;*.PKG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices (%1):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file cannot be used: its path is longer than %1 bytes or has characters outside this system&apos;s character set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the firmware version…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the P2P settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving the P2P settings…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaptionTable</name>
    <message>
        <source>Camrova</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTSP Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This IP address is available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnning!! This IP address is  existed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP address and gate way are not in the same network segment! are you sure modify?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLAG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GateWay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start load upgrade file </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The upgrade file upload successful, equipment upgrading ... ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network anomaly,the upgrade file transfer failed ！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The upgrade file transfer failed ！ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P2P Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P2P save ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P2P save fail</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
