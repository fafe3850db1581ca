<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CDeviceListModel</name>
    <message>
        <source>IP conflict: %1 devices answer at %2</source>
        <translation>IP 冲突：%1 台设备使用地址 %2</translation>
    </message>
    <message>
        <source>
… and %1 more</source>
        <translation>
… 另有 %1 台</translation>
    </message>
    <message>
        <source>Reply came through %1</source>
        <translation>应答来自本机地址 %1</translation>
    </message>
    <message>
        <source>Not on the network of that interface (%1)</source>
        <translation>不在该网络接口的网络中（%1）</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
</context>
<context>
    <name>CFilterEdit</name>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
</context>
<context>
    <name>CHttpSettingsDialog</name>
    <message>
        <source>Device web settings</source>
        <translation>设备网页设置</translation>
    </message>
    <message>
        <source>Automatic (default)</source>
        <translation>自动（默认）</translation>
    </message>
    <message>
        <source>Automatic, the default: UTF-8 when a text is valid UTF-8, else GB18030 (or the system&apos;s East Asian character set)</source>
        <translation>自动（默认）：文字是有效的 UTF-8 时按 UTF-8 读取，否则按 GB18030（或系统的东亚字符集）读取</translation>
    </message>
    <message>
        <source>System</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Applies at once to the open window</source>
        <translation>立即应用于当前窗口</translation>
    </message>
    <message>
        <source>HTTP user</source>
        <translation>HTTP 用户名</translation>
    </message>
    <message>
        <source>HTTP password</source>
        <translation>HTTP 密码</translation>
    </message>
    <message>
        <source>Default P2P server</source>
        <translation>默认 P2P 服务器</translation>
    </message>
    <message>
        <source>Device text encoding</source>
        <translation>设备文字编码</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>The text encoding &quot;%1&quot; is not known here.</source>
        <translation>本机不支持文字编码“%1”。</translation>
    </message>
    <message>
        <source>Uploads at once (batch upgrade)</source>
        <translation>同时上传数（批量升级）</translation>
    </message>
    <message>
        <source>Firmware queries at once</source>
        <translation>同时查询固件的设备数</translation>
    </message>
    <message>
        <source>%1: give a number from 1 to %2.</source>
        <translation>%1：请输入 1 到 %2 之间的数字。</translation>
    </message>
</context>
<context>
    <name>CIpAddressEdit</name>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>%1 is above 255: the part was set to 255</source>
        <translation>%1 大于 255：该段已设为 255</translation>
    </message>
</context>
<context>
    <name>CTaskDialog</name>
    <message>
        <source>All devices: %1%</source>
        <translation>全部设备：%1%</translation>
    </message>
    <message>
        <source>progress as sent</source>
        <translation>按已发送字节显示进度</translation>
    </message>
    <message>
        <source>Waiting for the device to finish…</source>
        <translation>正在等待设备完成……</translation>
    </message>
</context>
<context>
    <name>CVorliskDlg</name>
    <message>
        <source>Settings...	Ctrl+,</source>
        <translation>设置...	Ctrl+,</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>正在搜索…</translation>
    </message>
    <message>
        <source>1 device listed</source>
        <translation>已列出 1 台设备</translation>
    </message>
    <message>
        <source>%1 devices listed</source>
        <translation>已列出 %1 台设备</translation>
    </message>
    <message>
        <source>, %1 shown</source>
        <translation>，显示 %1 台</translation>
    </message>
    <message>
        <source>; 1 IP conflict</source>
        <translation>；1 处 IP 冲突</translation>
    </message>
    <message>
        <source>; %1 IP conflicts</source>
        <translation>；%1 处 IP 冲突</translation>
    </message>
    <message>
        <source>; %1%2 left out, the list is full</source>
        <translation>；列表已满，%1%2 台未列出</translation>
    </message>
    <message>
        <source>The list holds at most %1 devices; further devices of this search are left out.</source>
        <translation>列表最多容纳 %1 台设备；本次搜索的其余设备未列出。</translation>
    </message>
    <message>
        <source>Sending the new IP settings...</source>
        <translation>正在发送新的 IP 设置...</translation>
    </message>
    <message>
        <source>1 row copied</source>
        <translation>已复制 1 行</translation>
    </message>
    <message>
        <source>%1 rows copied</source>
        <translation>已复制 %1 行</translation>
    </message>
    <message>
        <source>Export the device list</source>
        <translation>导出设备列表</translation>
    </message>
    <message>
        <source>The list was not saved: %1</source>
        <translation>列表未保存：%1</translation>
    </message>
    <message>
        <source>The list could not be saved to %1: %2</source>
        <translation>无法将列表保存到 %1：%2</translation>
    </message>
    <message>
        <source>%1 devices saved to %2</source>
        <translation>已将 %1 台设备保存到 %2</translation>
    </message>
    <message>
        <source>Not pinged: &quot;%1&quot; is not an IPv4 address</source>
        <translation>未 Ping：“%1”不是 IPv4 地址</translation>
    </message>
    <message>
        <source>Copy	Ctrl+C</source>
        <translation>复制	Ctrl+C</translation>
    </message>
    <message>
        <source>Copy IP address</source>
        <translation>复制 IP 地址</translation>
    </message>
    <message>
        <source>Copy MAC</source>
        <translation>复制 MAC</translation>
    </message>
    <message>
        <source>Open web page</source>
        <translation>打开网页</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Ping this address</source>
        <translation>Ping 此地址</translation>
    </message>
    <message>
        <source>Export…	Ctrl+S</source>
        <translation>导出…	Ctrl+S</translation>
    </message>
    <message>
        <source>Checking whether %1 is free…</source>
        <translation>正在检查 %1 是否空闲…</translation>
    </message>
    <message>
        <source>Updata Files(*.package;*.PKG)</source>
        <translation>升级文件(*.package;*.PKG)</translation>
    </message>
    <message>
        <source>Devices (%1):</source>
        <translation>设备（%1 台）：</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... 另有 %1 台</translation>
    </message>
    <message>
        <source>This file cannot be used: its path is longer than %1 bytes or has characters outside this system&apos;s character set.</source>
        <translation>无法使用此文件：其路径超过 %1 字节，或含有本系统字符集以外的字符。</translation>
    </message>
    <message>
        <source>Reading the firmware version of %1…</source>
        <translation>正在读取 %1 的固件版本…</translation>
    </message>
    <message>
        <source>Reading the P2P settings of %1…</source>
        <translation>正在读取 %1 的 P2P 设置…</translation>
    </message>
    <message>
        <source>Not saved: </source>
        <translation>未保存：</translation>
    </message>
    <message>
        <source>Saving P2P settings to %1…</source>
        <translation>正在将 P2P 设置保存到 %1…</translation>
    </message>
    <message>
        <source>IP change sent to %1</source>
        <translation>已向 %1 发送 IP 修改</translation>
    </message>
    <message>
        <source>Ping %1: %2</source>
        <translation>Ping %1：%2</translation>
    </message>
    <message>
        <source>Upgrade: %1 of %2 devices took the package</source>
        <translation>升级：%2 台设备中有 %1 台接收了升级包</translation>
    </message>
    <message>
        <source>No web page: the row&apos;s address or port is not usable</source>
        <translation>无法打开网页：该行的地址或端口不可用</translation>
    </message>
    <message>
        <source>The web page %1 could not be opened (no browser?)</source>
        <translation>无法打开网页 %1（没有浏览器？）</translation>
    </message>
    <message>
        <source>%1 of %2 read</source>
        <translation>已读取 %1/%2</translation>
    </message>
    <message>
        <source>%1 of %2 not read: %3</source>
        <translation>%1/%2 未读取：%3</translation>
    </message>
    <message>
        <source>P2P settings</source>
        <translation>P2P 设置</translation>
    </message>
    <message>
        <source>The settings were not saved (the settings file is not writable); they hold until the window closes</source>
        <translation>设置未保存（设置文件不可写）；在窗口关闭前有效</translation>
    </message>
    <message>
        <source>IP change not sent: this machine has no IPv4 interface to send from</source>
        <translation>未发送 IP 修改：本机没有可用于发送的 IPv4 接口</translation>
    </message>
    <message>
        <source>Invalid IP address: %1</source>
        <translation>IP 地址无效：%1</translation>
    </message>
    <message>
        <source>Upgrade cancelled: %1 of %2 devices took the package</source>
        <translation>升级已取消：%2 台设备中有 %1 台已接收升级包</translation>
    </message>
    <message>
        <source>Reading the P2P server of %1…</source>
        <translation>正在读取 %1 的 P2P 服务器…</translation>
    </message>
    <message>
        <source>%1 (longer than %2 characters: only its first %2 are shown)</source>
        <translation>%1（超过 %2 个字符：只显示前 %2 个）</translation>
    </message>
    <message>
        <source>Move to this network…</source>
        <translation>移到本机网络…</translation>
    </message>
    <message>
        <source>Assign addresses…	Ctrl+Shift+A</source>
        <translation>批量分配地址…	Ctrl+Shift+A</translation>
    </message>
    <message>
        <source>Looking for a free address on %1 ...</source>
        <translation>正在 %1 中查找空闲地址 ...</translation>
    </message>
    <message>
        <source>New IP %1 proposed for %2 on %3 (%4 addresses passed over): press Modify IP to send it</source>
        <translation>已为 %2 建议 %3 中的新 IP %1（跳过 %4 个地址）：按“修改IP”发送</translation>
    </message>
    <message>
        <source>No free address on %1: nothing filled in</source>
        <translation>%1 中没有空闲地址：未填写任何内容</translation>
    </message>
    <message>
        <source>The interface the reply of %1 came through is no longer on this machine: nothing filled in</source>
        <translation>%1 的回复所经的网络接口已不在本机上：未填写任何内容</translation>
    </message>
    <message>
        <source>The addresses could not be checked (%1): nothing filled in</source>
        <translation>无法检查地址（%1）：未填写任何内容</translation>
    </message>
    <message>
        <source>Select the devices to give new addresses first</source>
        <translation>请先选择要分配新地址的设备</translation>
    </message>
    <message>
        <source>Assign addresses</source>
        <translation>批量分配地址</translation>
    </message>
    <message>
        <source>Start address</source>
        <translation>起始地址</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>Gateway and DNS left empty: the start address with last octet 1</source>
        <translation>网关和 DNS 留空时：使用起始地址并将最后一段设为 1</translation>
    </message>
    <message>
        <source>Checking the planned addresses...</source>
        <translation>正在检查计划的地址...</translation>
    </message>
    <message>
        <source>Nothing sent: %1 lies outside the subnet of the start address</source>
        <translation>未发送：%1 不在起始地址的子网内</translation>
    </message>
    <message>
        <source>Nothing sent: %1 is refused, %2</source>
        <translation>未发送：%1 被拒绝，%2</translation>
    </message>
    <message>
        <source>Nothing sent: the planned addresses could not be checked (%1)</source>
        <translation>未发送：无法检查计划的地址（%1）</translation>
    </message>
    <message>
        <source>Nothing sent: every selected device is left out</source>
        <translation>未发送：所有选中的设备都被排除</translation>
    </message>
    <message>
        <source>%1 devices get new addresses, %2 left out</source>
        <translation>%1 台设备获得新地址，%2 台被排除</translation>
    </message>
    <message>
        <source>%1 passed over: listed</source>
        <translation>跳过 %1：已在列表中</translation>
    </message>
    <message>
        <source>%1 passed over: this machine&apos;s own</source>
        <translation>跳过 %1：本机地址</translation>
    </message>
    <message>
        <source>%1 passed over: taken</source>
        <translation>跳过 %1：已被占用</translation>
    </message>
    <message>
        <source>%1 passed over: not a device address</source>
        <translation>跳过 %1：不是设备地址</translation>
    </message>
    <message>
        <source>its IP text is no IPv4 address</source>
        <translation>其 IP 文本不是 IPv4 地址</translation>
    </message>
    <message>
        <source>Left out because</source>
        <translation>排除原因</translation>
    </message>
    <message>
        <source>Sending the new addresses...</source>
        <translation>正在发送新地址...</translation>
    </message>
    <message>
        <source>New addresses sent to %1 devices, %2 left out; searching again</source>
        <translation>新地址已发送到 %1 台设备，%2 台被排除；正在重新搜索</translation>
    </message>
    <message>
        <source>Read firmware versions</source>
        <translation>读取固件版本</translation>
    </message>
    <message>
        <source>Reading the firmware versions of %1 devices…</source>
        <translation>正在读取 %1 台设备的固件版本…</translation>
    </message>
    <message>
        <source>Firmware versions: %1 of %2 devices answered</source>
        <translation>固件版本：%2 台设备中 %1 台已应答</translation>
    </message>
    <message>
        <source>Firmware versions cancelled: %1 of %2 devices answered</source>
        <translation>固件版本读取已取消：%2 台设备中 %1 台已应答</translation>
    </message>
    <message>
        <source>Assign as they come…</source>
        <translation>按接入顺序分配地址…</translation>
    </message>
    <message>
        <source>Assign as they come</source>
        <translation>按接入顺序分配地址</translation>
    </message>
    <message>
        <source>Factory IP</source>
        <translation>出厂 IP</translation>
    </message>
    <message>
        <source>Connect one factory-default device at a time; Cancel stops</source>
        <translation>每次只接入一台出厂默认设备；按“取消”停止</translation>
    </message>
    <message>
        <source>Waiting for a device at %1: connect the next one</source>
        <translation>正在等待 %1 处的设备：请接入下一台</translation>
    </message>
    <message>
        <source>%1 devices answer at %2: connect one at a time</source>
        <translation>%2 处有 %1 台设备应答：请一次只接入一台</translation>
    </message>
    <message>
        <source>%1 still answers at %2 after its change</source>
        <translation>%1 修改后仍在 %2 应答</translation>
    </message>
    <message>
        <source>Giving %1 the address %2...</source>
        <translation>正在为 %1 设置地址 %2...</translation>
    </message>
    <message>
        <source>%1 → %2: confirmed</source>
        <translation>%1 → %2：已确认</translation>
    </message>
    <message>
        <source>%1 → %2: not confirmed</source>
        <translation>%1 → %2：未确认</translation>
    </message>
    <message>
        <source>Assign as they come ended: %1 devices set, %2 confirmed</source>
        <translation>按接入顺序分配已结束：已设置 %1 台设备，%2 台已确认</translation>
    </message>
    <message>
        <source>Enter the factory IP address of the devices</source>
        <translation>请输入设备的出厂 IP 地址</translation>
    </message>
    <message>
        <source>No local IPv4 address to search from</source>
        <translation>没有可用于搜索的本机 IPv4 地址</translation>
    </message>
    <message>
        <source>The step is a number of 1 or more</source>
        <translation>步长必须是 1 或更大的数字</translation>
    </message>
    <message>
        <source>Auto refresh</source>
        <translation>自动刷新</translation>
    </message>
    <message>
        <source>, %1 not answering</source>
        <translation>，%1 台无应答</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Send to client program	Ctrl+Enter</source>
        <translation>发送到客户端程序	Ctrl+Enter</translation>
    </message>
    <message>
        <source>%1 devices sent to &quot;%2&quot;</source>
        <translation>已将 %1 台设备发送到“%2”</translation>
    </message>
    <message>
        <source>No window titled &quot;%1&quot; is open: start the client program first</source>
        <translation>没有打开标题为“%1”的窗口：请先启动客户端程序</translation>
    </message>
    <message>
        <source>Select the devices to send to the client program first</source>
        <translation>请先选择要发送到客户端程序的设备</translation>
    </message>
    <message>
        <source>Reading the client program&apos;s window title…</source>
        <translation>正在读取客户端程序的窗口标题…</translation>
    </message>
    <message>
        <source>1 device sent to &quot;%1&quot;</source>
        <translation>已将 1 台设备发送到“%1”</translation>
        <source>changing to %1</source>
        <translation>正在改为 %1</translation>
    </message>
    <message>
        <source>%1 is changing its address to %2: use the new address?</source>
        <translation>%1 正在把地址改为 %2：使用新地址吗？</translation>
        <source>Cancelled; nothing was read from %1</source>
        <translation>已取消；未从 %1 读取任何内容</translation>
    </message>
    <message>
        <source>Cancelled; %1 was not checked</source>
        <translation>已取消；未检查 %1</translation>
    </message>
    <message>
        <source>Cancelled; nothing was sent to %1</source>
        <translation>已取消；未向 %1 发送任何内容</translation>
    </message>
    <message>
        <source>Cancelled; the device may already have taken the settings</source>
        <translation>已取消；设备可能已接受这些设置</translation>
    </message>
</context>
<context>
    <name>CaptionTable</name>
    <message>
        <source>Camrova</source>
        <translation>Camrova</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>设备名称</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP 地址</translation>
    </message>
    <message>
        <source>HTTP Port</source>
        <translation>HTTP 端口</translation>
    </message>
    <message>
        <source>RTSP Port</source>
        <translation>RTSP 端口</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>This IP address is available!</source>
        <translation>此 IP 地址可用！</translation>
    </message>
    <message>
        <source>Warnning!! This IP address is  existed!</source>
        <translation>警告！此 IP 地址已被占用！</translation>
    </message>
    <message>
        <source>IP address and gate way are not in the same network segment! are you sure modify?</source>
        <translation>IP 地址与网关不在同一网段！确定要修改吗？</translation>
    </message>
    <message>
        <source>Invalid IP address</source>
        <translation>无效的 IP 地址</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>通道数</translation>
    </message>
    <message>
        <source>FLAG</source>
        <translation>标志</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Old IP</source>
        <translation>原IP</translation>
    </message>
    <message>
        <source>New IP</source>
        <translation>新IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>GateWay</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message>
        <source>Modify IP</source>
        <translation>修改IP</translation>
    </message>
    <message>
        <source>Start load upgrade file </source>
        <translation>开始上传升级文件</translation>
    </message>
    <message>
        <source>The upgrade file upload successful, equipment upgrading ... ...</source>
        <translation>升级文件上传成功，设备正在升级……</translation>
    </message>
    <message>
        <source>Network anomaly,the upgrade file transfer failed ！</source>
        <translation>网络异常，升级文件传输失败！</translation>
    </message>
    <message>
        <source>The upgrade file transfer failed ！ </source>
        <translation>升级文件传输失败！</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Add File</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>固件版本信息</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>P2P Setup</source>
        <translation>P2P 配置</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>账号</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>注册密码</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>服务器地址</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>获取</translation>
    </message>
    <message>
        <source>P2P save ok</source>
        <translation>P2P 保存成功</translation>
    </message>
    <message>
        <source>P2P save fail</source>
        <translation>P2P 保存失败</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>The upgrade file upload successful, equipment upgrading ... ...</source>
        <translation>升级文件上传成功，设备正在升级……</translation>
    </message>
    <message>
        <source>The upgrade file transfer failed ！ </source>
        <translation>升级文件传输失败！</translation>
    </message>
    <message>
        <source>Network anomaly,the upgrade file transfer failed ！</source>
        <translation>网络异常，升级文件传输失败！</translation>
    </message>
    <message>
        <source>not started (cancelled)</source>
        <translation>未开始（已取消）</translation>
    </message>
    <message>
        <source>upload complete</source>
        <translation>上传完成</translation>
    </message>
    <message>
        <source>the device reports a failed transfer</source>
        <translation>设备报告传输失败</translation>
    </message>
    <message>
        <source>the package file cannot be read</source>
        <translation>无法读取升级包文件</translation>
    </message>
    <message>
        <source>the package file is empty</source>
        <translation>升级包文件为空</translation>
    </message>
    <message>
        <source>the package is 2 GiB or larger</source>
        <translation>升级包达到或超过 2 GiB</translation>
    </message>
    <message>
        <source>the package file changed while it was sent</source>
        <translation>升级包文件在发送过程中发生了变化</translation>
    </message>
    <message>
        <source>the address cannot be resolved</source>
        <translation>无法解析该地址</translation>
    </message>
    <message>
        <source>no socket could be opened</source>
        <translation>无法打开套接字</translation>
    </message>
    <message>
        <source>no connection</source>
        <translation>无法连接</translation>
    </message>
    <message>
        <source>the device did not answer the upgrade command</source>
        <translation>设备未应答升级命令</translation>
    </message>
    <message>
        <source>the connection broke during the upload</source>
        <translation>上传过程中连接中断</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>cancelled during the upload</source>
        <translation>上传中已取消</translation>
    </message>
    <message>
        <source>no completion code from the device</source>
        <translation>设备未返回完成代码</translation>
    </message>
    <message>
        <source>Warnning!! This IP address is  existed!</source>
        <translation>警告！此 IP 地址已被占用！</translation>
    </message>
    <message>
        <source>This IP address is available!</source>
        <translation>此 IP 地址可用！</translation>
    </message>
    <message>
        <source>This IP address could not be checked: </source>
        <translation>无法检查此 IP 地址：</translation>
    </message>
    <message>
        <source>The P2P user ID must not contain &quot;:&quot;.</source>
        <translation>P2P 账号不能包含“:”。</translation>
    </message>
    <message>
        <source>The P2P user ID is longer than 31 bytes.</source>
        <translation>P2P 账号超过 31 字节。</translation>
    </message>
    <message>
        <source>The P2P password is longer than 31 bytes.</source>
        <translation>P2P 密码超过 31 字节。</translation>
    </message>
    <message>
        <source>The P2P server address is longer than 63 bytes.</source>
        <translation>P2P 服务器地址超过 63 字节。</translation>
    </message>
    <message>
        <source>The P2P settings are too long for one request.</source>
        <translation>P2P 设置太长，无法在一个请求中发送。</translation>
    </message>
    <message>
        <source>A P2P value holds a character the device text encoding cannot carry.</source>
        <translation>P2P 设置中含有设备文字编码无法表示的字符。</translation>
    </message>
    <message>
        <source>A P2P value holds a character other than ASCII and the device text encoding is Automatic: choose the device&apos;s encoding to write it.</source>
        <translation>P2P 设置中含有非 ASCII 字符，而设备文字编码为“自动”：请选择设备使用的编码后再写入。</translation>
    </message>
    <message>
        <source>the device&apos;s IP address is not a dotted IPv4 address</source>
        <translation>设备的 IP 地址不是点分 IPv4 地址</translation>
    </message>
    <message>
        <source>the device cannot be reached (connection refused or no route)</source>
        <translation>无法连接设备（连接被拒绝或无路由）</translation>
    </message>
    <message>
        <source>the device did not answer in time</source>
        <translation>设备未及时应答</translation>
    </message>
    <message>
        <source>the device closed the connection without an answer</source>
        <translation>设备未应答即关闭了连接</translation>
    </message>
    <message>
        <source>the device refused the HTTP user name or password</source>
        <translation>设备拒绝了 HTTP 用户名或密码</translation>
    </message>
    <message>
        <source>the device&apos;s answer does not hold the value</source>
        <translation>设备的应答中没有所需的值</translation>
    </message>
    <message>
        <source>the request is too long for the device</source>
        <translation>请求太长，设备无法处理</translation>
    </message>
    <message>
        <source>No P2P server was given, no default server is set and the device reports none.</source>
        <translation>未填写 P2P 服务器，未设置默认服务器，设备也没有服务器。</translation>
    </message>
    <message>
        <source>the new address may not end in .0 or .255</source>
        <translation>新地址不能以 .0 或 .255 结尾</translation>
    </message>
    <message>
        <source>the new address may not start with 0</source>
        <translation>新地址不能以 0 开头</translation>
    </message>
    <message>
        <source>the new address may not start with 127 (loopback)</source>
        <translation>新地址不能以 127 开头（回环地址）</translation>
    </message>
    <message>
        <source>the new address may not start with 224 or above (multicast, reserved)</source>
        <translation>新地址不能以 224 或更大的数开头（组播、保留地址）</translation>
    </message>
    <message>
        <source>the subnet mask may not be 0.0.0.0</source>
        <translation>子网掩码不能为 0.0.0.0</translation>
    </message>
    <message>
        <source>the subnet mask must be ones followed by zeros (such as 255.255.255.0)</source>
        <translation>子网掩码必须是连续的 1 后跟 0（如 255.255.255.0）</translation>
    </message>
    <message>
        <source>the subnet mask may not be shorter than /8 (255.0.0.0)</source>
        <translation>子网掩码不能短于 /8（255.0.0.0）</translation>
    </message>
    <message>
        <source>the subnet mask may not be longer than /30 (255.255.255.252)</source>
        <translation>子网掩码不能长于 /30（255.255.255.252）</translation>
    </message>
    <message>
        <source>the new address may not be the network address of its subnet</source>
        <translation>新地址不能是其子网的网络地址</translation>
    </message>
    <message>
        <source>the new address may not be the broadcast address of its subnet</source>
        <translation>新地址不能是其子网的广播地址</translation>
    </message>
    <message>
        <source>give a gateway: the default one (last octet 1) is the new address itself</source>
        <translation>请填写网关：默认网关（最后一段为 1）就是新地址本身</translation>
    </message>
    <message>
        <source>the gateway may not be the new address itself</source>
        <translation>网关不能是新地址本身</translation>
    </message>
    <message>
        <source>the gateway may not be a multicast address (224 to 239)</source>
        <translation>网关不能是组播地址（224 至 239）</translation>
    </message>
    <message>
        <source>the gateway may not be the broadcast address 255.255.255.255</source>
        <translation>网关不能是广播地址 255.255.255.255</translation>
    </message>
    <message>
        <source>the gateway may not be the network address of the new address&apos;s subnet</source>
        <translation>网关不能是新地址所在子网的网络地址</translation>
    </message>
    <message>
        <source>the gateway may not be the broadcast address of the new address&apos;s subnet</source>
        <translation>网关不能是新地址所在子网的广播地址</translation>
    </message>
    <message>
        <source>the DNS server may not start with 0</source>
        <translation>DNS 服务器不能以 0 开头</translation>
    </message>
    <message>
        <source>the DNS server may not start with 127 (loopback)</source>
        <translation>DNS 服务器不能以 127 开头（回环地址）</translation>
    </message>
    <message>
        <source>the DNS server may not be a multicast address (224 to 239)</source>
        <translation>DNS 服务器不能是组播地址（224 至 239）</translation>
    </message>
    <message>
        <source>the DNS server may not be the broadcast address 255.255.255.255</source>
        <translation>DNS 服务器不能是广播地址 255.255.255.255</translation>
    </message>
    <message>
        <source>the device&apos;s answer ended early</source>
        <translation>设备的应答提前中断</translation>
    </message>
    <message>
        <source>the device&apos;s answer is too long</source>
        <translation>设备的应答过长</translation>
    </message>
    <message>
        <source>the HTTP user name holds a control character (such as a line break)</source>
        <translation>HTTP 用户名包含控制字符（如换行符）</translation>
    </message>
</context>
</TS>
