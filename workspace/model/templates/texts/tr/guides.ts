// What each chapter has to do, shown as the guide under its heading (Turkish).
import type { GuideTexts } from '../../textTypes';

export const guides: GuideTexts = {
  call:
    "Yolcunun olağan hayatı bir dertle sarsılır. Okur burada onun neyi kaybetmekten korktuğunu ya da neye ulaşmak istediğini kavramalı. Derdi söyleme, göster: bir eksiklik, bir haber, bir yara.",
  guide:
    "Yolcuya yolu gösteren biri ya da bir şey çıkar: bir insan, bir kitap, bir hatıra. Kılavuz cevabı vermez; yolcunun kendi sorusunu duymasını sağlar.",
  threshold:
    "Yolcu geri dönüşü olmayan bir karar verir ve tanıdık dünyadan çıkar. Bölümü arkada kapanan bir kapının sesiyle bitir.",
  trial:
    "Yol zorlaşır; her engel yolcunun derdini biraz daha keskinleştirir. Onu kolay bir çıkışla kurtarma, bedel ödet.",
  awakening:
    "Yolcu kendisi ya da derdi hakkında yeni bir şey görür. Bu farkındalığı açıklamayla değil, bir eylem ya da imgeyle göster.",
  reward:
    "Yolcu aradığını bulur, ama bulduğu çoğu zaman umduğu şey değildir. Kazancın yanına kaybı da yaz.",
  return:
    "Yolcu ocağına değişmiş olarak döner. İlk bölümden bir ayrıntıyı geri getir ve şimdi nasıl göründüğünü göster.",
  ordinaryWorld:
    "Kahramanı alışık olduğu hayatın içinde tanıt: ne istiyor, neyi eksik? Okurun ona bağlanmasını sağlayacak tek bir sahne yeter.",
  incitingIncident:
    "Kahramanın dengesini bozan olay burada yaşanır. Bu bölümden sonra hiçbir şey eskisi gibi kalamamalı.",
  risingObstacles:
    "Kahraman hedefine yürür, engeller büyür. Her sahne durumu bir öncekinden biraz daha kötü bırakmalı.",
  midpoint:
    "Hikâyenin yönü değişir: bir sır açığa çıkar ya da kahraman tepki vermeyi bırakıp harekete geçer. Okur artık neyin tehlikede olduğunu tam olarak bilmeli.",
  crisis:
    "Her şeyin kaybedilmiş göründüğü an. Kahraman en zor seçimle yüz yüze gelir ve seçimini burada yapar.",
  climax:
    "Çatışma en yüksek noktasına varır. Kahraman yol boyunca öğrendiği her şeyi kullanarak karşı güçle doğrudan yüzleşir.",
  conclusion:
    "Açık kalan soruları kapat ve okura neyin değiştiğini göster. Yeni bir şey ekleme; başladığın yere dön ve şimdi neyin farklı olduğunu söyle.",
  opening:
    "İlk cümleyle bir merak uyandır. Okur kimin, nerede ve neyin peşinde olduğunu ya da metnin neyi soracağını hemen sezmeli.",
  rising:
    "Gerilimi adım adım artır. Her sahne yeni bir bilgi ya da yeni bir engel getirmeli.",
  turningPoint:
    "Karakterin yolunu değiştiren an. Buradan sonra geri dönüş olmadığını okur hissetmeli.",
  conflict:
    "Karşıt istekler açıkça çarpışır. Karakterin neyi kaybetmeyi göze aldığını göster.",
  closing:
    "Son imgeyi özenle seç; okurun aklında kalacak olan odur. Her şeyi açıklama, bir soru bırakmaktan korkma.",
  title:
    "Başlığı bu satıra, metni altına yaz. İlk cümle okuru içeri çekmeli; metni tek bir an ya da tek bir fikir üzerine kur.",
  poem:
    "Şiirin adını bu satıra yaz. Her dizeyi sesli oku ve gereksiz her sözcüğü at.",
  thought:
    "Ana fikri somut bir gözlemle aç ve adım adım geliştir. Her paragraf bir öncekinden bir adım öteye gitmeli.",
  counterargument:
    "Düşüncene yöneltilebilecek en güçlü itirazı dürüstçe yaz. Sonra ona cevap ver ya da fikrini nasıl değiştirdiğini göster.",
  preface:
    "Okura bu kitabın neden yazıldığını ve kime seslendiğini anlat. Kısa tut; asıl söz kitabın içinde.",
  essay:
    "Her deneme tek başına ayakta durmalı, ama kitabın ortak sorusuna da cevap vermeli. Başlığı en son seç.",
  firstMemories:
    "Çocukluğundan en canlı anını duyularla yaz: bir koku, bir ses, bir oda. O çocuğun gözünden bak; bugünün yorumunu sonraya bırak.",
  roads:
    "Gençlikte tuttuğun ve tutmadığın yolları anlat. Seni sen yapan insanları ve kararları sahne sahne göster.",
  decision:
    "Hayatının yönünü değiştiren anı yavaşlatarak yaz. O gün neyi biliyordun, neyi bilmiyordun?",
  lookingBack:
    "Bugünden geriye bak: ne değişti, ne aynı kaldı? Öğüt verme; okurun kendi sonucunu çıkarmasına izin ver.",
  introduction:
    "Okurun sorusunu ya da çalışmanın konusunu ortaya koy ve neden önemli olduğunu söyle. Bölüm bittiğinde okur bu metnin ona ne vereceğini bilmeli.",
  problem:
    "Okurun yaşadığı sorunu onun kendi sözcükleriyle tarif et. Nedenlerini göster, ama çözümü henüz verme.",
  method:
    "Yaklaşımını adım adım açıkla ve her adımın neden gerektiğini söyle. Akademik bir metinde başkasının tekrarlayabileceği kadar ayrıntı ver.",
  practice:
    "Yöntemi gerçek bir örnek üzerinde uygula. Okurun hemen deneyebileceği bir alıştırma ya da kontrol listesi ekle.",
  howToUse:
    "Kitabın yapısını, ünitelerin düzenini ve kullanılan simgeleri kısaca tanıt. Öğrenci de öğretmen de kitabı nasıl kullanacağını tek sayfada anlamalı.",
  outcomes:
    "Öğrencinin ünite sonunda neler yapabileceğini eylem bildiren fiillerle sırala. Her kazanım ölçülebilir olmalı.",
  topic:
    "Konuyu bilinenden bilinmeyene, basitten karmaşığa doğru anlat. Kısa paragraflar, açık tanımlar ve ara başlıklar kullan.",
  examples:
    "Her kavram için çözümlü bir örnek ve öğrencinin kendi başına yapacağı bir etkinlik ver. Her etkinliği bir kazanıma bağla.",
  assessment:
    "Kazanımları ölçen soruları kolaydan zora sırala. Her sorunun hangi kazanımı ölçtüğünü bil.",
  glossary:
    "Kitapta geçen terimleri alfabetik sırayla, her birini tek cümlelik bir tanımla ver.",
  answerKey:
    "Değerlendirme sorularının cevaplarını ünite ünite ver. Açık uçlu sorular için beklenen cevabın ana noktalarını yaz.",
  abstract:
    "Çalışmanın amacını, yöntemini, temel bulgusunu ve sonucunu 150–250 sözcükte anlat. Özeti en son yaz.",
  framework:
    "Çalışmanın dayandığı kavramları ve önceki araştırmaları tartış. Alandaki boşluğu göster ve bu çalışmanın oraya nasıl yerleştiğini söyle.",
  findings:
    "Bulguları yorum katmadan, araştırma sorularının sırasıyla sun. Her tabloya ve şekle metinde gönderme yap.",
  discussion:
    "Bulguların ne anlama geldiğini yorumla ve önceki çalışmalarla karşılaştır. Çalışmanın sınırlılıklarını dürüstçe belirt.",
  references:
    "Metinde atıf yaptığın her kaynağı seçtiğin atıf biçimine uygun ve eksiksiz yaz. Atıf yapmadığın kaynağı ekleme.",
  chapter:
    "Bu bölüme tek bir soru ver. Soruyu başta koy ve bölümü kısa bir değerlendirmeyle kapat.",
  appendices:
    "Ana metni ağırlaştıracak belgeleri, ham verileri ve anket formlarını buraya koy. Her eke metnin içinde gönderme yap.",
  page:
    "Her açılımda bir an ve bir cümle. Sözcükleri kısa tut; resmin anlatacağını tekrarlama.",
  scene:
    "Kim burada, nerede, ne istiyor? Sahne bir değişimle bitmeli. Diyalog, karakterin söylediğiyle istediği arasındaki farkı göstermeli.",
};
