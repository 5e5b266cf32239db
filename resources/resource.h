// The ids of the dialog templates, their controls, the icon and the logo.
// Ids are unique within one template, not across templates: the same number
// names different controls on different pages. Plain macros, so that a
// resource compiler can read this header too.
#pragma once

// Templates
#define IDD_SERVER_CONFIG_DIALOG 102
#define IDD_PAGE_GENERAL 106
#define IDD_PAGE_NETWORK 107
#define IDD_PAGE_CRYPTO 108
#define IDD_PAGE_USER 109
#define IDD_PAGE_PUBLIC_KEY 110
#define IDD_PAGE_TUNNELING 111
#define IDD_PAGE_AUTHENTICATION 112
#define IDD_PAGE_HOST_RESTRICTIONS 113
#define IDD_PAGE_USER_RESTRICTIONS 114
#define IDD_PAGE_SFTP 115

// Pictures
#define IDR_MAINFRAME 128
#define IDB_LOGO 135

// Controls without an id of their own (labels, headings, rules).
#define IDC_STATIC (-1)

// Main dialog (102)
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#define IDC_SHEET_FRAME 1002
#define IDC_TREE 1006

// General (106)
#define IDC_MAX_CONNECTIONS 1011
#define IDC_LOG_ERRORS 1014
#define IDC_LOG_WARNINGS 1012
#define IDC_LOG_INFORMATION 1006
#define IDC_IDLE_TIMEOUT 1013
#define IDC_BANNER_MESSAGE_FILE 1007
#define IDC_BROWSE_BANNER_MESSAGE_FILE 1044
#define IDC_TERMINAL_PROVIDER 1010
#define IDC_BROWSE_TERMINAL_PROVIDER 1043

// Network (107)
#define IDC_PORT 1015
#define IDC_LISTEN_ADDRESS 1016
#define IDC_REQUIRE_REVERSE_MAPPING 1005
#define IDC_MAX_BROADCASTS_PER_SECOND 1017
#define IDC_NO_DELAY 1018
#define IDC_KEEP_ALIVE 1019

// Encryption (108)
#define IDC_CIPHERS 1022
#define IDC_MACS 1023
#define IDC_REKEY_INTERVAL_SECONDS 1024

// User (109)
#define IDC_LOGIN_GRACE_TIME 1025
#define IDC_PERMIT_EMPTY_PASSWORDS 1007
#define IDC_USER_CONFIG_DIRECTORY 1009
#define IDC_AUTHORIZATION_FILE 1006
#define IDC_PRIVATE_WINDOW_STATION 1026

// Server Host Key (110)
#define IDC_HOST_KEY_FILE 1027
#define IDC_BROWSE_HOST_KEY_FILE 1045
#define IDC_PUBLIC_HOST_KEY_FILE 1028
#define IDC_BROWSE_PUBLIC_HOST_KEY_FILE 1009
#define IDC_RANDOM_SEED_FILE 1029
#define IDC_BROWSE_RANDOM_SEED_FILE 1010

// Tunneling (111)
#define IDC_ALLOW_TCP_FORWARDING 1030
#define IDC_ALLOW_TCP_FORWARDING_FOR_USERS 1031
#define IDC_DENY_TCP_FORWARDING_FOR_USERS 1032

// Authentication (112)
#define IDC_PASSWORD_GUESSES 1037
#define IDC_REQUIRE_PUBLIC_KEY 1046

// Host Restrictions (113)
#define IDC_ALLOW_HOSTS 1038
#define IDC_DENY_HOSTS 1039

// User Restrictions (114)
#define IDC_ALLOW_USERS 1041
#define IDC_DENY_USERS 1042
#define IDC_PERMIT_ROOT_LOGIN 1008
#define IDC_PERMIT_USER_TERMINAL 1040

// SFTP Server (115)
#define IDC_SUBSYSTEM_SFTP 1003
#define IDC_BROWSE_SUBSYSTEM_SFTP 1008
#define IDC_USER_SFTP_DIRECTORY 1004
#define IDC_ALLOW_FULL_SFTP 1005
