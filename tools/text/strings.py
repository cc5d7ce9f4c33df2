#!/usr/bin/python3
"""Every text the player reads, in all eleven languages: the one place a translator edits.

Run tools/text/make_text.py afterwards; it writes assets/local/*-new.xml and assets/local/charset.txt.

Where each key appears (size in points where it is tight):
  Play screen, score bar      backshow1 (before the stage number), backshow2 (before the target)
  Play screen, board          xuanzhong / xuanzhong2 (tiles, points; 2 is for 12+ tiles, which earn a
                              coin), props2tip (after a shuffle), savefail (notice, once, when the
                              game cannot be saved)
  Play screen, effects        diguan (stage banner, stage), mubiao (banner, target score), haisheng
                              (tiles left), jiangli (end-of-stage bonus caption)
  Magic colour panel          magictip1 + magictip3 (shown joined), magictip2 (coins owned), close
  Main menu                   newgame, leaderboard (opens stage select), moregame, menuhigh (before the
                              best score), jibai (world rank, one real: percent), gameshop; on the plain
                              bottom entries chaozhi1, menu_active, gameshop, menu_exchange
  Continue prompt             shangci (title, stage), ContiGame, ResGame, SelectGame
  Pause dialog                lishi (title over the best score), saveexit, freevideo (badge, 25),
                              click1 / click2 (alert after switching to one-tap / two-tap)
  Fail dialog                 xiangzai (stage, coins), resume (replay button), shouchong (badge, 15)
  Result screen               zheshi (games played), benci (this score), jibai, juzui (best score),
                              haicha (points short of the best), dapo, tomenu
  Shop                        chaozhi1 (35) / chaozhi2 (25) on the gift entry, shopbut1-3 (amounts),
                              shouchong1-3 (first-purchase badge, 25), shopprice1-3, 9zhe / 7zhe
                              (discount badge, 20), freecoins
  Gift pack                   libao1 (title, 60), libao2, libao4, libao5 (next to a coin), libao (button)
  Daily reward                logictitle, 1day-7day (row tag, 20), awardShow (coins), awardBut
  Exchange and follow         menu_week_gift / menu_exchange (tabs), InviteLabel, ExchangeInput (code field
                              placeholder), ExchangeGet, Attent,
                              ExchangeHit (wrong code), ExchangeHit2 (already redeemed), AttentInfo, WxBtn
  Stage select                SelectDes (hint), OpenStage (stage), BestScore, Challenge (coins = stage),
                              GoinGame
  Message box                 close
  Tutorial panels             teacherpasue1 (pause button), teacher3 (touch-mode toggle), diankai (magic
                              button), xuanze (the blue swatch), teacher1 (tile to repaint), teacherprops2
                              (shuffle button)
  Kept for screens not built  5zhe, Yes / yes, No / no, cancel, buzu, buzu1, shiyong, getstar, awardvideo,
                              videoonce, videoreplay, videocom, pressshare, rategame2, wozai (best score,
                              percent: a share text)

Texts that are formats name their arguments in FORMATS below; the asset tests hold every language to
exactly that sequence of conversions. Plain texts must not contain a printf conversion.
"""

LANGS = ["en", "zh_cn", "zh_tw", "es", "fr", "id", "it", "jp", "kr", "th", "vi"]

# Conversions each formatted key must carry, one letter per argument: i integer, f floating point.
FORMATS = {
    "xuanzhong": "ii", "xuanzhong2": "ii", "diguan": "i", "mubiao": "i", "haisheng": "i",
    "magictip2": "i", "jibai": "f", "shangci": "i", "xiangzai": "ii", "zheshi": "i", "benci": "i",
    "juzui": "i", "haicha": "i", "awardShow": "i", "OpenStage": "i", "Challenge": "i", "wozai": "if",
}


def row(*texts):
    assert len(texts) == len(LANGS), texts
    return dict(zip(LANGS, texts))


#            en, zh_cn, zh_tw, es, fr, id, it, jp, kr, th, vi
TEXTS = {
    # Play screen
    # The score-bar captions end 5 points before their numbers with little room to the left: 2-3 CJK
    # characters or about 7 Latin letters at most.
    "backshow1": row("Stage", "关卡", "關卡", "Nivel", "Niveau", "Level", "Livello", "レベル", "단계",
                     "ด่าน", "Màn"),
    "backshow2": row("Target", "目标", "目標", "Meta", "Objectif", "Target", "Meta", "目標", "목표",
                     "เป้า", "Mục tiêu"),
    "xuanzhong": row("%d tiles, %d points", "选中%d个方块，得%d分", "選中%d個方塊，得%d分",
                     "%d fichas, %d puntos", "%d tuiles, %d points", "%d ubin, %d poin",
                     "%d tessere, %d punti", "%d個で%d点", "%d개 선택, %d점", "%d บล็อก %d คะแนน",
                     "%d ô, %d điểm"),
    "xuanzhong2": row("%d tiles, %d points! +1 coin", "%d连消！得%d分，奖励1金币",
                      "%d連消！得%d分，獎勵1金幣", "¡%d fichas, %d puntos! +1 moneda",
                      "%d tuiles, %d points ! +1 pièce", "%d ubin, %d poin! +1 koin",
                      "%d tessere, %d punti! +1 moneta", "%d個で%d点！+1コイン", "%d개, %d점! +1코인",
                      "%d บล็อก %d คะแนน! +1 เหรียญ", "%d ô, %d điểm! +1 xu"),
    "props2tip": row("Tiles shuffled!", "方块已重新排列！", "方塊已重新排列！", "¡Fichas mezcladas!",
                     "Tuiles mélangées !", "Ubin diacak!", "Tessere mescolate!", "シャッフルしました！",
                     "타일을 섞었어요!", "สลับบล็อกแล้ว!", "Đã xáo trộn các ô!"),
    "savefail": row("Your game cannot be saved right now.", "不能保存进度", "無法保存進度",
                    "No se puede guardar la partida", "Impossible d'enregistrer la partie",
                    "Permainan tidak dapat disimpan", "Impossibile salvare la partita", "ゲームを保存できません",
                    "게임을 저장하지 못했어요", "บันทึกเกมไม่ได้", "Không thể lưu trò chơi"),
    "diguan": row("Stage %d", "第%d关", "第%d關", "Nivel %d", "Niveau %d", "Level %d", "Livello %d",
                  "ステージ %d", "스테이지 %d", "ด่าน %d", "Màn %d"),
    "mubiao": row("Target: %d", "目标分：%d", "目標分：%d", "Meta: %d", "Objectif : %d", "Target: %d",
                  "Obiettivo: %d", "目標：%d", "목표: %d", "เป้าหมาย: %d", "Mục tiêu: %d"),
    "haisheng": row("Tiles left: %d", "剩余%d个方块", "剩餘%d個方塊", "Fichas restantes: %d",
                    "Tuiles restantes : %d", "Sisa ubin: %d", "Tessere rimaste: %d", "残り%d個",
                    "남은 타일: %d개", "เหลือ %d บล็อก", "Còn lại %d ô"),
    "jiangli": row("Bonus", "奖励", "獎勵", "Bonus", "Bonus", "Bonus", "Bonus", "ボーナス", "보너스",
                   "โบนัส", "Thưởng"),
    # Magic colour panel
    # magictip1 and magictip3 are drawn joined on one line at size 25: keep the pair under ~45 characters.
    "magictip1": row("Pick a colour, then tap a tile. ", "选择颜色，再点击方块，", "選擇顏色，再點擊方塊，",
                     "Elige color y toca una ficha. ", "Une couleur, puis une tuile. ",
                     "Pilih warna, lalu ketuk ubin. ", "Scegli colore e tessera. ", "色を選んで、タイルをタップ。",
                     "색을 고르고 타일을 누르세요. ", "เลือกสี แล้วแตะบล็อก ", "Chọn màu rồi chạm vào ô. "),
    "magictip3": row("1 coin each.", "每次消耗1金币。", "每次消耗1金幣。", "1 moneda por uso.", "1 pièce par usage.",
                     "1 koin per pakai.", "1 moneta a utilizzo.", "1回1コイン。", "1회 1코인.", "ครั้งละ 1 เหรียญ",
                     "Mỗi lần 1 xu."),
    "magictip2": row("You have %d", "拥有%d", "擁有%d", "Tienes %d", "Vous avez %d", "Punya %d", "Hai %d",
                     "所持 %d", "보유 %d", "มี %d", "Có %d"),
    "close": row("Close", "关闭", "關閉", "Cerrar", "Fermer", "Tutup", "Chiudi", "閉じる", "닫기", "ปิด",
                 "Đóng"),
    # Main menu
    "newgame": row("New Game", "开始游戏", "開始遊戲", "Nueva partida", "Nouvelle partie", "Main Baru",
                   "Nuova partita", "スタート", "새 게임", "เริ่มเกม", "Chơi mới"),
    "leaderboard": row("Stages", "选择关卡", "選擇關卡", "Niveles", "Niveaux", "Pilih Level", "Livelli",
                       "ステージ選択", "스테이지 선택", "เลือกด่าน", "Chọn màn"),
    "moregame": row("More Games", "更多游戏", "更多遊戲", "Más juegos", "Plus de jeux", "Game Lainnya",
                    "Altri giochi", "他のゲーム", "더 많은 게임", "เกมอื่นๆ", "Trò chơi khác"),
    "menuhigh": row("Best:", "最高分：", "最高分：", "Récord:", "Record :", "Terbaik:", "Record:", "ベスト：",
                    "최고:", "สูงสุด:", "Cao nhất:"),
    "jibai": row("You beat %.1f%% of players worldwide", "你击败了全球%.1f%%的玩家", "你擊敗了全球%.1f%%的玩家",
                 "Superas al %.1f%% de los jugadores", "Vous battez %.1f %% des joueurs",
                 "Kamu mengalahkan %.1f%% pemain di dunia", "Hai battuto il %.1f%% dei giocatori",
                 "世界の%.1f%%のプレイヤーに勝利！", "전 세계 플레이어의 %.1f%%를 이겼어요",
                 "คุณเอาชนะผู้เล่นทั่วโลกได้ %.1f%%", "Bạn vượt qua %.1f%% người chơi toàn cầu"),
    "gameshop": row("Shop", "商店", "商店", "Tienda", "Boutique", "Toko", "Negozio", "ショップ", "상점",
                    "ร้านค้า", "Cửa hàng"),
    # Continue prompt
    "shangci": row("Continue your last game from stage %d?", "上次玩到第%d关，要继续吗？",
                   "上次玩到第%d關，要繼續嗎？", "¿Seguir tu última partida desde el nivel %d?",
                   "Reprendre votre partie au niveau %d ?", "Lanjutkan permainan terakhir dari level %d?",
                   "Riprendere l'ultima partita dal livello %d?", "前回はステージ%dまで進みました。つづけますか？",
                   "지난 게임을 스테이지 %d부터 이어서 할까요?", "เล่นต่อจากด่าน %d ที่เล่นค้างไว้ไหม?",
                   "Tiếp tục ván trước từ màn %d?"),
    "ContiGame": row("Continue", "继续游戏", "繼續遊戲", "Continuar", "Continuer", "Lanjutkan", "Continua",
                     "つづける", "이어하기", "เล่นต่อ", "Chơi tiếp"),
    "ResGame": row("New Game", "重新开始", "重新開始", "Nueva partida", "Nouvelle partie", "Main Baru",
                   "Nuova partita", "はじめから", "새 게임", "เริ่มใหม่", "Chơi mới"),
    "SelectGame": row("Select Stage", "选择关卡", "選擇關卡", "Elegir nivel", "Choisir niveau", "Pilih Level",
                      "Scegli livello", "ステージ選択", "스테이지 선택", "เลือกด่าน", "Chọn màn"),
    # Pause dialog
    "lishi": row("Best Score", "历史最高", "歷史最高", "Récord", "Record", "Rekor", "Record", "ベストスコア",
                 "최고 기록", "สถิติสูงสุด", "Kỷ lục"),
    "saveexit": row("Save & Exit", "保存并退出", "儲存並離開", "Guardar y salir", "Sauver et quitter",
                    "Simpan & Keluar", "Salva ed esci", "セーブして終了", "저장 후 나가기", "บันทึกและออก",
                    "Lưu và thoát"),
    "freevideo": row("Free", "免费", "免費", "Gratis", "Gratuit", "Gratis", "Gratis", "無料", "무료", "ฟรี",
                     "Miễn phí"),
    "click1": row("One-tap mode: tap a group to clear it.", "已切换为单击模式：点一下即可消除",
                  "已切換為單擊模式：點一下即可消除", "Modo un toque: toca un grupo para eliminarlo.",
                  "Mode un appui : touchez un groupe pour l'effacer.",
                  "Mode satu ketuk: ketuk grup untuk menghapusnya.",
                  "Modalità un tocco: tocca un gruppo per eliminarlo.", "1タップモード：タップするだけで消せます",
                  "한 번 터치 모드: 누르면 바로 사라져요.", "โหมดแตะครั้งเดียว: แตะกลุ่มเพื่อลบทันที",
                  "Chế độ chạm một lần: chạm vào nhóm để xóa."),
    "click2": row("Two-tap mode: tap to select, tap again to clear.", "已切换为双击模式：点一下选中，再点一下消除",
                  "已切換為雙擊模式：點一下選中，再點一下消除",
                  "Modo dos toques: toca para seleccionar y otra vez para eliminar.",
                  "Mode deux appuis : touchez pour choisir, puis encore pour effacer.",
                  "Mode dua ketuk: ketuk untuk memilih, ketuk lagi untuk menghapus.",
                  "Modalità due tocchi: tocca per selezionare, di nuovo per eliminare.",
                  "2タップモード：1回目で選択、2回目で消去", "두 번 터치 모드: 한 번 눌러 선택, 다시 눌러 제거.",
                  "โหมดแตะสองครั้ง: แตะเพื่อเลือก แตะอีกครั้งเพื่อลบ",
                  "Chế độ chạm hai lần: chạm để chọn, chạm lần nữa để xóa."),
    # Fail dialog
    "xiangzai": row("Stage %d failed! Replay it for %d coins?", "第%d关挑战失败！花费%d金币再来一次？",
                    "第%d關挑戰失敗！花費%d金幣再來一次？", "¡Nivel %d fallido! ¿Repetirlo por %d monedas?",
                    "Niveau %d échoué ! Le rejouer pour %d pièces ?", "Level %d gagal! Ulangi dengan %d koin?",
                    "Livello %d fallito! Vuoi rigiocarlo per %d monete?", "ステージ%d失敗！%dコインでやり直しますか？",
                    "스테이지 %d 실패! %d코인으로 다시 할까요?", "ด่าน %d ไม่ผ่าน! ใช้ %d เหรียญเพื่อเล่นใหม่ไหม?",
                    "Thua màn %d! Dùng %d xu để chơi lại?"),
    "resume": row("Replay", "再来一次", "再來一次", "Repetir", "Rejouer", "Ulangi", "Riprova", "リトライ",
                  "다시 하기", "เล่นใหม่", "Chơi lại"),
    "shouchong": row("First Buy", "首充", "首儲", "1.ª compra", "1er achat", "Beli Pertama", "1º acquisto",
                     "初回特典", "첫 구매", "ซื้อครั้งแรก", "Lần đầu"),
    # Result screen
    "zheshi": row("Games played: %d", "这是你的第%d局游戏", "這是你的第%d局遊戲", "Partidas jugadas: %d",
                  "Parties jouées : %d", "Jumlah permainan: %d", "Partite giocate: %d", "プレイ回数：%d",
                  "플레이 횟수: %d", "จำนวนเกมที่เล่น: %d", "Số ván đã chơi: %d"),
    "benci": row("This game: %d", "本次得分：%d", "本次得分：%d", "Esta partida: %d", "Cette partie : %d",
                 "Skor kali ini: %d", "Questa partita: %d", "今回のスコア：%d", "이번 점수: %d",
                 "คะแนนรอบนี้: %d", "Điểm lần này: %d"),
    "juzui": row("Best score: %d", "最高分：%d", "最高分：%d", "Récord: %d", "Record : %d",
                 "Skor terbaik: %d", "Record: %d", "ベストスコア：%d", "최고 점수: %d", "คะแนนสูงสุด: %d",
                 "Điểm cao nhất: %d"),
    "haicha": row("Just %d points short of your best!", "距离最高分还差%d分", "距離最高分還差%d分",
                  "¡Te faltan %d puntos para tu récord!", "Plus que %d points pour battre votre record !",
                  "Kurang %d poin lagi dari rekormu!", "Ti mancano %d punti per il record!",
                  "ベストまであと%d点！", "최고 기록까지 %d점 남았어요!", "อีก %d คะแนนจะทำลายสถิติ!",
                  "Chỉ còn %d điểm nữa là phá kỷ lục!"),
    "dapo": row("So close! Try again and beat your best!", "差一点就破纪录了，再接再厉！", "差一點就破紀錄了，再接再厲！",
                "¡Casi! Vuelve a intentarlo y supera tu récord.", "Presque ! Réessayez et battez votre record !",
                "Hampir! Coba lagi dan pecahkan rekormu!", "Quasi! Riprova e batti il tuo record!",
                "あと少し！もう一度挑戦して記録を更新しよう！", "아깝다! 다시 도전해서 기록을 깨 보세요!",
                "เกือบแล้ว! ลองอีกครั้งแล้วทำลายสถิติของคุณ!", "Suýt nữa thôi! Thử lại và phá kỷ lục nhé!"),
    "tomenu": row("Main Menu", "返回主页", "返回主頁", "Menú", "Menu", "Menu Utama", "Menu", "メニューへ",
                  "메인 메뉴", "เมนูหลัก", "Về menu"),
    # Shop
    "chaozhi1": row("Value Pack", "超值礼包", "超值禮包", "Pack ahorro", "Pack malin", "Paket Hemat",
                    "Pacchetto top", "お得パック", "특가 패키지", "แพ็กสุดคุ้ม", "Gói siêu hời"),
    "chaozhi2": row("40 coins, one time only", "40金币 限购一次", "40金幣 限購一次", "40 monedas, solo una vez",
                    "40 pièces, une seule fois", "40 koin, sekali saja", "40 monete, una volta sola",
                    "40コイン・1回限り", "40코인, 1회 한정", "40 เหรียญ ซื้อได้ครั้งเดียว", "40 xu, chỉ một lần"),
    "9zhe": row("10% OFF", "9折", "9折", "-10%", "-10%", "Hemat 10%", "-10%", "10%オフ", "10% 할인",
                "ลด 10%", "Giảm 10%"),
    "7zhe": row("30% OFF", "7折", "7折", "-30%", "-30%", "Hemat 30%", "-30%", "30%オフ", "30% 할인",
                "ลด 30%", "Giảm 30%"),
    "5zhe": row("50% OFF", "5折", "5折", "-50%", "-50%", "Hemat 50%", "-50%", "50%オフ", "50% 할인",
                "ลด 50%", "Giảm 50%"),
    "freecoins": row("Free Coins", "免费金币", "免費金幣", "Monedas gratis", "Pièces gratuites", "Koin Gratis",
                     "Monete gratis", "無料コイン", "무료 코인", "เหรียญฟรี", "Xu miễn phí"),
    # Gift pack
    "libao1": row("Gift Pack", "超值礼包", "超值禮包", "Pack regalo", "Pack cadeau", "Paket Hadiah",
                  "Pacchetto regalo", "ギフトパック", "선물 패키지", "แพ็กของขวัญ", "Gói quà"),
    "libao2": row("One time only", "限购一次", "限購一次", "Solo una vez", "Une seule fois", "Hanya sekali",
                  "Solo una volta", "1回限り", "1회 한정", "ครั้งเดียวเท่านั้น", "Chỉ một lần"),
    "libao4": row("Get 40 coins at once", "立即获得40金币", "立即獲得40金幣", "Recibe 40 monedas al instante",
                  "Recevez 40 pièces tout de suite", "Langsung dapat 40 koin", "Ricevi subito 40 monete",
                  "40コインをすぐにゲット", "40코인 바로 지급", "รับ 40 เหรียญทันที", "Nhận ngay 40 xu"),
    "libao5": row("×40", "×40", "×40", "×40", "×40", "×40", "×40", "×40", "×40", "×40", "×40"),
    "libao": row("Buy Now", "立即购买", "立即購買", "Comprar", "Acheter", "Beli", "Compra", "購入する",
                 "구매하기", "ซื้อเลย", "Mua ngay"),
    # Daily reward
    "logictitle": row("Daily Reward", "每日奖励", "每日獎勵", "Premio diario", "Cadeau du jour", "Hadiah Harian",
                      "Premio giornaliero", "ログインボーナス", "출석 보상", "รางวัลประจำวัน", "Quà hằng ngày"),
    "awardShow": row("Coins ×%d", "金币×%d", "金幣×%d", "Monedas ×%d", "Pièces ×%d", "Koin ×%d",
                     "Monete ×%d", "コイン×%d", "코인 ×%d", "เหรียญ ×%d", "Xu ×%d"),
    "awardBut": row("Claim", "领取", "領取", "Recoger", "Récupérer", "Ambil", "Riscuoti", "受け取る", "받기",
                    "รับรางวัล", "Nhận"),
    # Exchange and follow
    "menu_week_gift": row("Weekly Gift", "每周礼包", "每週禮包", "Regalo semanal", "Cadeau de la semaine",
                          "Hadiah Mingguan", "Regalo settimanale", "今週のギフト", "주간 선물",
                          "ของขวัญประจำสัปดาห์", "Quà hằng tuần"),
    "menu_exchange": row("Redeem Code", "兑换码", "兌換碼", "Canjear código", "Code cadeau", "Tukar Kode",
                         "Riscatta codice", "コード引き換え", "코드 교환", "แลกโค้ด", "Đổi mã"),
    "menu_active": row("Events", "活动", "活動", "Eventos", "Événements", "Acara", "Eventi", "イベント", "이벤트",
                       "กิจกรรม", "Sự kiện"),
    "InviteLabel": row("Follow our official account to get a new exchange code every week!",
                       "关注官方公众号，每周领取新的兑换码！", "關注官方公眾號，每週領取新的兌換碼！",
                       "¡Sigue nuestra cuenta oficial y recibe un código nuevo cada semana!",
                       "Suivez notre compte officiel pour recevoir un nouveau code chaque semaine !",
                       "Ikuti akun resmi kami untuk dapat kode penukaran baru setiap minggu!",
                       "Segui il nostro account ufficiale per ricevere un nuovo codice ogni settimana!",
                       "公式アカウントをフォローして、毎週新しいコードをゲット！",
                       "공식 계정을 팔로우하고 매주 새 교환 코드를 받으세요!",
                       "ติดตามบัญชีทางการของเรา รับโค้ดใหม่ทุกสัปดาห์!",
                       "Theo dõi tài khoản chính thức để nhận mã đổi thưởng mới mỗi tuần!"),
    "ExchangeGet": row("Redeem", "兑换", "兌換", "Canjear", "Échanger", "Tukar", "Riscatta", "引き換える",
                       "교환하기", "แลกรับ", "Đổi thưởng"),
    "Attent": row("Follow", "关注", "關注", "Seguir", "Suivre", "Ikuti", "Segui", "フォロー", "팔로우", "ติดตาม",
                  "Theo dõi"),
    "ExchangeInput": row("Enter your code", "请输入兑换码", "請輸入兌換碼", "Introduce el código", "Saisissez le code",
                         "Masukkan kode", "Inserisci il codice", "コードを入力", "코드 입력", "กรอกโค้ด",
                         "Nhập mã"),
    "ExchangeHit": row("Invalid code. Please check it and try again.", "兑换码错误，请检查后重试",
                       "兌換碼錯誤，請檢查後重試", "Código no válido. Revísalo e inténtalo de nuevo.",
                       "Code invalide. Vérifiez-le et réessayez.", "Kode tidak valid. Periksa lalu coba lagi.",
                       "Codice non valido. Controllalo e riprova.",
                       "コードが正しくありません。確認してもう一度お試しください。",
                       "잘못된 코드입니다. 확인 후 다시 시도해 주세요.", "โค้ดไม่ถูกต้อง โปรดตรวจสอบแล้วลองอีกครั้ง",
                       "Mã không hợp lệ. Vui lòng kiểm tra và thử lại."),
    "ExchangeHit2": row("You have already redeemed this week's code.", "本周的兑换码已经领取过了",
                        "本週的兌換碼已經領取過了", "Ya has canjeado el código de esta semana.",
                        "Vous avez déjà utilisé le code de cette semaine.", "Kamu sudah menukar kode minggu ini.",
                        "Hai già riscattato il codice di questa settimana.", "今週のコードはすでに引き換え済みです。",
                        "이번 주 코드는 이미 교환했어요.", "คุณแลกโค้ดของสัปดาห์นี้ไปแล้ว",
                        "Bạn đã đổi mã của tuần này rồi."),
    "AttentInfo": row(
        'Search WeChat for the official account "Tilefall" and follow it. Every week we post a new '
        "exchange code worth 10 coins.",
        "在微信中搜索公众号“缤纷方块”并关注，每周都会发布一个价值10金币的兑换码。",
        "在微信中搜尋公眾號「繽紛方塊」並關注，每週都會發布一個價值10金幣的兌換碼。",
        'Busca la cuenta oficial "Tilefall" en WeChat y síguela. Cada semana publicamos un código nuevo '
        "que vale 10 monedas.",
        "Cherchez le compte officiel « Tilefall » sur WeChat et abonnez-vous. Chaque semaine, un nouveau "
        "code de 10 pièces y est publié.",
        'Cari akun resmi "Tilefall" di WeChat lalu ikuti. Setiap minggu kami membagikan kode penukaran '
        "baru senilai 10 koin.",
        "Cerca l'account ufficiale \"Tilefall\" su WeChat e seguilo. Ogni settimana pubblichiamo un nuovo "
        "codice da 10 monete.",
        "WeChatで公式アカウント「Tilefall」を検索してフォローしてください。毎週10コイン分の新しい引き換えコードを公開しています。",
        'WeChat에서 공식 계정 "Tilefall"을 검색해 팔로우하세요. 매주 10코인짜리 새 교환 코드를 올려 드려요.',
        'ค้นหาบัญชีทางการ "Tilefall" ใน WeChat แล้วกดติดตาม ทุกสัปดาห์เราจะแจกโค้ดแลกรางวัลใหม่มูลค่า 10 เหรียญ',
        'Tìm tài khoản chính thức "Tilefall" trên WeChat và theo dõi. Mỗi tuần chúng tôi đăng một mã đổi '
        "thưởng mới trị giá 10 xu."),
    "WxBtn": row("Copy Account", "复制公众号", "複製公眾號", "Copiar cuenta", "Copier le compte", "Salin Akun",
                 "Copia account", "アカウントをコピー", "계정 복사", "คัดลอกบัญชี", "Sao chép tài khoản"),
    # Stage select
    "SelectDes": row("Start from any stage you have reached. Each stage costs as many coins as its number.",
                     "选择已到达的关卡直接开始，花费的金币数等于关卡数。", "選擇已到達的關卡直接開始，花費的金幣數等於關卡數。",
                     "Empieza desde cualquier nivel al que hayas llegado. Cuesta tantas monedas como su número.",
                     "Commencez à un niveau déjà atteint. Il coûte autant de pièces que son numéro.",
                     "Mulai dari level yang pernah kamu capai. Biayanya sama dengan nomor level dalam koin.",
                     "Riparti da un livello già raggiunto. Costa tante monete quanto il suo numero.",
                     "到達したステージから始められます。ステージ番号と同じ数のコインが必要です。",
                     "도달한 스테이지부터 시작할 수 있어요. 스테이지 번호만큼 코인이 필요해요.",
                     "เลือกด่านที่เคยไปถึงเพื่อเริ่มเล่นได้เลย ใช้เหรียญเท่ากับหมายเลขด่าน",
                     "Chọn màn bạn đã đạt tới để bắt đầu. Mỗi màn tốn số xu bằng số thứ tự của màn."),
    "OpenStage": row("Stage %d", "第%d关", "第%d關", "Nivel %d", "Niveau %d", "Level %d", "Livello %d",
                     "ステージ%d", "스테이지 %d", "ด่าน %d", "Màn %d"),
    "BestScore": row("Best", "最高分", "最高分", "Récord", "Record", "Terbaik", "Record", "ハイスコア",
                     "최고 점수", "คะแนนสูงสุด", "Cao nhất"),
    "Challenge": row("Costs %d coins", "花费%d金币", "花費%d金幣", "Cuesta %d monedas", "Coûte %d pièces",
                     "Biaya %d koin", "Costa %d monete", "%dコインで挑戦", "%d코인 필요", "ใช้ %d เหรียญ",
                     "Tốn %d xu"),
    "GoinGame": row("Go", "进入", "進入", "Jugar", "Jouer", "Main", "Gioca", "スタート", "시작", "เริ่ม", "Vào"),
    # Tutorial
    "teacherpasue1": row("Tap the pause button to open the game menu.", "点击暂停按钮，打开游戏菜单",
                         "點擊暫停按鈕，打開遊戲選單", "Toca el botón de pausa para abrir el menú.",
                         "Touchez le bouton pause pour ouvrir le menu.", "Ketuk tombol jeda untuk membuka menu.",
                         "Tocca il pulsante di pausa per aprire il menu.", "一時停止ボタンをタップしてメニューを開こう。",
                         "일시정지 버튼을 눌러 메뉴를 열어 보세요.", "แตะปุ่มหยุดชั่วคราวเพื่อเปิดเมนู",
                         "Chạm nút tạm dừng để mở menu."),
    "teacher3": row("Tap here to switch between one-tap and two-tap mode.", "点这里可以切换单击/双击消除模式",
                    "點這裡可以切換單擊/雙擊消除模式",
                    "Toca aquí para cambiar entre el modo de un toque y el de dos.",
                    "Touchez ici pour passer du mode un appui au mode deux appuis.",
                    "Ketuk di sini untuk beralih antara mode satu ketuk dan dua ketuk.",
                    "Tocca qui per passare dalla modalità un tocco a quella due tocchi.",
                    "ここをタップすると1タップ／2タップモードを切り替えられます。",
                    "여기를 누르면 한 번/두 번 터치 모드를 바꿀 수 있어요.",
                    "แตะตรงนี้เพื่อสลับโหมดแตะครั้งเดียวและแตะสองครั้ง",
                    "Chạm vào đây để chuyển giữa chế độ chạm một lần và hai lần."),
    "diankai": row("Tap the magic button to repaint one tile in any colour.", "点击魔法道具，可以把一个方块变成任意颜色",
                   "點擊魔法道具，可以把一個方塊變成任意顏色",
                   "Toca el botón mágico para pintar una ficha del color que quieras.",
                   "Touchez le bouton magique pour repeindre une tuile de la couleur voulue.",
                   "Ketuk tombol ajaib untuk mengubah warna satu ubin.",
                   "Tocca il pulsante magico per ridipingere una tessera del colore che vuoi.",
                   "魔法ボタンをタップすると、タイルの色を好きな色に変えられます。",
                   "마법 버튼을 누르면 타일 하나의 색을 바꿀 수 있어요.", "แตะปุ่มเวทมนตร์เพื่อเปลี่ยนสีบล็อกหนึ่งชิ้น",
                   "Chạm nút phép thuật để đổi màu một ô bất kỳ."),
    "xuanze": row("Pick the blue colour.", "选择蓝色", "選擇藍色", "Elige el color azul.", "Choisissez le bleu.",
                  "Pilih warna biru.", "Scegli il blu.", "青色を選ぼう。", "파란색을 고르세요.", "เลือกสีน้ำเงิน",
                  "Chọn màu xanh dương."),
    "teacher1": row("Now tap this tile to turn it blue.", "点击这个方块，把它变成蓝色", "點擊這個方塊，把它變成藍色",
                    "Ahora toca esta ficha para volverla azul.", "Touchez cette tuile pour la rendre bleue.",
                    "Sekarang ketuk ubin ini agar jadi biru.", "Ora tocca questa tessera per farla diventare blu.",
                    "このタイルをタップして青に変えよう。", "이 타일을 눌러 파란색으로 바꿔 보세요.",
                    "แตะบล็อกนี้เพื่อเปลี่ยนเป็นสีน้ำเงิน", "Giờ chạm vào ô này để đổi thành màu xanh dương."),
    "teacherprops2": row("Stuck? Tap shuffle to mix up the tiles for 1 coin.", "没有好的组合？点击重排，花1金币打乱所有方块",
                         "沒有好的組合？點擊重排，花1金幣打亂所有方塊",
                         "¿Atascado? Toca mezclar para revolver las fichas por 1 moneda.",
                         "Bloqué ? Touchez mélanger pour brasser les tuiles contre 1 pièce.",
                         "Buntu? Ketuk acak untuk mengacak ubin dengan 1 koin.",
                         "Bloccato? Tocca mescola per rimescolare le tessere con 1 moneta.",
                         "手詰まり？シャッフルをタップすると1コインでタイルを並べ替えます。",
                         "막혔나요? 섞기를 누르면 1코인으로 타일을 섞어요.",
                         "ติดอยู่ใช่ไหม? แตะสลับเพื่อสุ่มบล็อกใหม่ ใช้ 1 เหรียญ",
                         "Bí nước? Chạm xáo trộn để trộn lại các ô với 1 xu."),
    # Kept for screens not built
    "Yes": row("Yes", "是", "是", "Sí", "Oui", "Ya", "Sì", "はい", "예", "ใช่", "Có"),
    "yes": row("Yes", "是", "是", "Sí", "Oui", "Ya", "Sì", "はい", "예", "ใช่", "Có"),
    "No": row("No", "否", "否", "No", "Non", "Tidak", "No", "いいえ", "아니요", "ไม่", "Không"),
    "no": row("No", "否", "否", "No", "Non", "Tidak", "No", "いいえ", "아니요", "ไม่", "Không"),
    "cancel": row("Cancel", "取消", "取消", "Cancelar", "Annuler", "Batal", "Annulla", "キャンセル", "취소",
                  "ยกเลิก", "Hủy"),
    # The desktop's exit dialog
    "quitgame": row("Quit Tilefall?", "要退出游戏吗？", "要退出遊戲嗎？", "¿Salir del juego?", "Quitter le jeu ?",
                    "Keluar dari permainan?", "Uscire dal gioco?", "ゲームを終了しますか？", "게임을 나갈까요?",
                    "ออกจากเกมไหม?", "Thoát trò chơi?"),
    "buzu": row("Not enough coins", "金币不足", "金幣不足", "Monedas insuficientes", "Pas assez de pièces",
                "Koin tidak cukup", "Monete insufficienti", "コインが足りません", "코인이 부족해요", "เหรียญไม่พอ",
                "Không đủ xu"),
    "buzu1": row("Not enough coins. Get more in the shop?", "金币不足，去商店看看吧？", "金幣不足，去商店看看吧？",
                 "No tienes monedas suficientes. ¿Vas a la tienda?", "Pas assez de pièces. Passer à la boutique ?",
                 "Koin tidak cukup. Ke toko sekarang?", "Monete insufficienti. Vuoi andare al negozio?",
                 "コインが足りません。ショップへ行きますか？", "코인이 부족해요. 상점으로 갈까요?",
                 "เหรียญไม่พอ ไปที่ร้านค้าไหม?", "Không đủ xu. Đến cửa hàng nhé?"),
    "shiyong": row("Use", "使用", "使用", "Usar", "Utiliser", "Pakai", "Usa", "使う", "사용", "ใช้", "Dùng"),
    "getstar": row("Get Stars", "获得星星", "獲得星星", "Consigue estrellas", "Gagnez des étoiles",
                   "Dapatkan Bintang", "Ottieni stelle", "スターを獲得", "별 획득", "รับดาว", "Nhận sao"),
    "awardvideo": row("Watch a video for free coins", "观看视频领取金币", "觀看影片領取金幣",
                      "Mira un vídeo y gana monedas", "Regardez une vidéo pour gagner des pièces",
                      "Tonton video untuk koin gratis", "Guarda un video per monete gratis", "動画を見てコインをゲット",
                      "영상 보고 코인 받기", "ดูวิดีโอรับเหรียญฟรี", "Xem video nhận xu miễn phí"),
    "videoonce": row("Watch a video to play again", "看视频再玩一次", "看影片再玩一次",
                     "Mira un vídeo y juega otra vez", "Regardez une vidéo pour rejouer",
                     "Tonton video untuk main lagi", "Guarda un video per giocare ancora", "動画を見てもう1回",
                     "영상 보고 한 번 더", "ดูวิดีโอเพื่อเล่นอีกครั้ง", "Xem video để chơi lại"),
    "videoreplay": row("Watch a video to replay for free", "看视频免费再来一次", "看影片免費再來一次",
                       "Mira un vídeo y repite gratis", "Regardez une vidéo pour rejouer gratuitement",
                       "Tonton video untuk mengulang gratis", "Guarda un video per riprovare gratis",
                       "動画を見て無料でリトライ", "영상 보고 무료로 다시 하기", "ดูวิดีโอเพื่อเล่นใหม่ฟรี",
                       "Xem video để chơi lại miễn phí"),
    "videocom": row("Video complete! Reward received.", "视频播放完毕，奖励已发放", "影片播放完畢，獎勵已發放",
                    "¡Vídeo completado! Recompensa recibida.", "Vidéo terminée ! Récompense reçue.",
                    "Video selesai! Hadiah diterima.", "Video completato! Premio ricevuto.",
                    "動画の視聴が完了しました。報酬を受け取りました！", "영상 시청 완료! 보상을 받았어요.",
                    "ดูวิดีโอจบแล้ว ได้รับรางวัลแล้ว!", "Đã xem xong video! Đã nhận thưởng."),
    "pressshare": row("Share", "分享", "分享", "Compartir", "Partager", "Bagikan", "Condividi", "シェア", "공유",
                      "แชร์", "Chia sẻ"),
    "rategame2": row("Enjoying Tilefall? Rate us and get 10 coins!", "喜欢缤纷方块吗？给个好评送10金币！",
                     "喜歡繽紛方塊嗎？給個好評送10金幣！", "¿Te gusta Tilefall? ¡Valóranos y gana 10 monedas!",
                     "Vous aimez Tilefall ? Notez-nous et gagnez 10 pièces !",
                     "Suka Tilefall? Beri nilai dan dapat 10 koin!", "Ti piace Tilefall? Votaci e ricevi 10 monete!",
                     "Tilefallを気に入ったら評価してね！10コインプレゼント！",
                     "Tilefall이 마음에 드세요? 평가하고 10코인 받으세요!", "ชอบ Tilefall ไหม? ให้คะแนนรับ 10 เหรียญ!",
                     "Thích Tilefall chứ? Đánh giá để nhận 10 xu!"),
    "wozai": row("My best in Tilefall is %d points, beating %.1f%% of players. Can you top it?",
                 "我在缤纷方块中最高得了%d分，击败了全球%.1f%%的玩家，你能超过我吗？",
                 "我在繽紛方塊中最高得了%d分，擊敗了全球%.1f%%的玩家，你能超越我嗎？",
                 "Mi récord en Tilefall es %d puntos, mejor que el %.1f%% de los jugadores. ¿Puedes superarlo?",
                 "Mon record sur Tilefall est de %d points, mieux que %.1f %% des joueurs. Ferez-vous mieux ?",
                 "Skor terbaikku di Tilefall %d poin, mengalahkan %.1f%% pemain. Bisa lebih tinggi?",
                 "Il mio record su Tilefall è %d punti, meglio del %.1f%% dei giocatori. Riesci a battermi?",
                 "Tilefallで自己ベスト%d点、世界の%.1f%%のプレイヤーに勝ったよ。超えられるかな？",
                 "Tilefall 최고 점수 %d점, 전 세계 %.1f%%의 플레이어를 이겼어요. 저를 넘을 수 있나요?",
                 "คะแนนสูงสุดของฉันใน Tilefall คือ %d คะแนน ชนะผู้เล่น %.1f%% คุณทำได้ดีกว่าไหม?",
                 "Kỷ lục Tilefall của mình là %d điểm, vượt %.1f%% người chơi. Bạn có vượt được không?"),
}


def _day(n):
    return row(f"Day {n}", f"第{n}天", f"第{n}天", f"Día {n}", f"Jour {n}", f"Hari {n}", f"Giorno {n}",
               f"{n}日目", f"{n}일차", f"วันที่ {n}", f"Ngày {n}")


def _coins(n):
    return row(f"{n} Coins", f"{n}金币", f"{n}金幣", f"{n} monedas", f"{n} pièces", f"{n} Koin", f"{n} monete",
               f"{n}コイン", f"{n}코인", f"{n} เหรียญ", f"{n} xu")


def _first_bonus(n):
    return row(f"+{n} free", f"首充送{n}", f"首儲送{n}", f"+{n} gratis", f"+{n} offertes", f"Bonus +{n}",
               f"+{n} in regalo", f"初回+{n}", f"첫 구매 +{n}", f"แถม {n}", f"Tặng {n}")


def _price(cny, usd):
    # The Chinese stores sell in yuan; elsewhere the store's dollar tier of the same product.
    return {lang: (f"¥{cny}" if lang.startswith("zh") else usd) for lang in LANGS}


for _n in range(1, 8):
    TEXTS[f"{_n}day"] = _day(_n)
# Coin products 1-3: amounts credited and first-purchase bonuses are the shop's, prices the store's.
for _n, (_amount, _cny, _usd) in enumerate([(12, 6, "$0.99"), (40, 18, "$2.99"), (88, 30, "$4.99")], 1):
    TEXTS[f"shopbut{_n}"] = _coins(_amount)
    TEXTS[f"shouchong{_n}"] = _first_bonus(_amount)
    TEXTS[f"shopprice{_n}"] = _price(_cny, _usd)

# Fixed texts the game draws with the same bitmap font without a language file; the font must cover them.
FIXED_TEXTS = [
    "领取到本周奖励10金币", "请输入兑换码", "您的金币不足，请到商店购买", "金币不足", "你的金币不足", "提示",
    "恭喜你获得10金币", "Loading ...", "v5.1", "NextStep",
]
