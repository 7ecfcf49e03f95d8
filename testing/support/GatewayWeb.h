#pragma once

// Web pages and QR codes of the fake gateway.
//
// The world's "web" section lists plain pages served by exact path, each
// with its content type (and optionally a "disposition" header):
//   "web": [ { "path": "/m/g.html", "file": "web/help.html", "mime": "text/html" } ]
// The world's "qrcodes" section gives the texts of the QR cards and what a
// scanned text names:
//   "qrcodes": { "personal": { "<mid>": "<text>" }, "company": { "<coId>": "<text>" },
//                "lookup": [ { "qrcode": "<text>", "sType": 1|2|3, "sId": ..., "coId": ... } ] }
// 322 answers the asking member's personal text, 387 the company's ("mCoId",
// else the world's company); 2200 answers the lookup entry of "qrcode"
// (an unknown text: an object with an empty "sId"); 1300 searches the
// members and the world's "friends"."strangers" by "keyword" (member number,
// id, name, mobile or e-mail, whole word).
// Install after loadWorld().

class FakeGateway;

class GatewayWeb {
public:
    explicit GatewayWeb(FakeGateway &gateway);
    void install();

private:
    FakeGateway &m_gateway;
};
